#pragma once

#include "savedialog.h"

#include "fabrication/fabrication.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QImage;
class QWidget;

namespace cercles {

class Dialogs;
class ExportChoices;

// The exports of a layout's holes, of its picture and of its table, each through its own save
// dialog. Every dialog starts in the folder of the last export (shared, remembered between
// sessions), proposes a name made of the lengths ("plaque_200_12_1.dxf") and asks before
// replacing a file; the unit and the paper are the shared choices. An export of a model that
// cannot be exported raises its Error before any dialog opens. Each returns the path written,
// or nothing when the dialog was cancelled.
class FabricationExports {
public:
    // `dialogs` and `choices` must outlive it.
    FabricationExports(Dialogs& dialogs, ExportChoices& choices)
        : dialogs_(dialogs), choices_(choices)
    {
    }

    std::optional<QString> exportDxf(QWidget* parent, const FabricationModel& model);
    std::optional<QString> exportSvg(QWidget* parent, const FabricationModel& model);
    std::optional<QString> exportCsv(QWidget* parent, const FabricationModel& model);
    std::optional<QString> exportDrillingTemplate(QWidget* parent, const FabricationModel& model);
    // The parameters asked for (and remembered), then the file.
    std::optional<QString> exportDrillProgram(QWidget* parent, const FabricationModel& model);
    // The picture is named after the model's lengths.
    std::optional<QString> savePicture(QWidget* parent, const QImage& picture,
                                       const FabricationModel& model);
    // A table already in its file's bytes, named after the model's lengths.
    std::optional<QString> saveTable(QWidget* parent, const std::string& bytes,
                                     const FabricationModel& model);

private:
    using Writer = std::string (*)(const FabricationModel&, LengthUnit);

    std::optional<QString> exportWith(SaveDialog& dialog, Writer write, QWidget* parent,
                                      const FabricationModel& model);
    // Asks for the path, proposing the lengths' name in the last export's folder.
    bool choosePath(SaveDialog& dialog, QWidget* parent, const FabricationModel& model);
    QString saved(const SaveDialog& dialog);

    Dialogs& dialogs_;
    ExportChoices& choices_;
    SaveDialog dxf_{QStringLiteral("dxf"), QStringLiteral("Dessin DXF (*.dxf)"),
                    SaveDialog::Overwrite::AfterAsking};
    SaveDialog svg_{QStringLiteral("svg"), QStringLiteral("Image SVG (*.svg)"),
                    SaveDialog::Overwrite::AfterAsking};
    SaveDialog csv_{QStringLiteral("csv"), QStringLiteral("Tableau CSV (*.csv)"),
                    SaveDialog::Overwrite::AfterAsking};
    SaveDialog pdf_{QStringLiteral("pdf"), QStringLiteral("Document PDF (*.pdf)"),
                    SaveDialog::Overwrite::AfterAsking};
    SaveDialog nc_{QStringLiteral("nc"), QStringLiteral("Programme G-code (*.nc)"),
                   SaveDialog::Overwrite::AfterAsking};
    SaveDialog png_{QStringLiteral("png"), QStringLiteral("Image PNG (*.png)"),
                    SaveDialog::Overwrite::AfterAsking};
    SaveDialog table_{QStringLiteral("txt"), QStringLiteral("Texte (*.txt)"),
                      SaveDialog::Overwrite::AfterAsking};
};

// "plaque_200_12_1": the lengths of the model's run, as the report writes them (decimal
// comma); "plaque" when there is no run.
QString exportBaseName(const FabricationModel& model);

// The window's note once a file is written: "Enregistré : plaque_200_12_1.dxf".
QString savedNote(const QString& path);

} // namespace cercles
