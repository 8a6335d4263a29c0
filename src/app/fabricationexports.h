#pragma once

#include "savedialog.h"

#include "drillingtemplate/paper.h"
#include "fabrication/fabrication.h"

#include <string_view>

class QImage;
class QWidget;

namespace cercles {

class Dialogs;

// The exports of a layout's holes and of its picture, each through its own save dialog, which
// remembers its path and asks before replacing a file. An export of a model that cannot be
// exported raises its Error before any dialog opens; a cancelled dialog writes nothing.
class FabricationExports {
public:
    // `dialogs` must outlive it.
    explicit FabricationExports(Dialogs& dialogs) : dialogs_(dialogs) {}

    void exportDxf(QWidget* parent, const FabricationModel& model, LengthUnit unit);
    void exportSvg(QWidget* parent, const FabricationModel& model, LengthUnit unit);
    void exportCsv(QWidget* parent, const FabricationModel& model, LengthUnit unit);
    void exportDrillingTemplate(QWidget* parent, const FabricationModel& model, LengthUnit unit,
                                drilling::Paper paper);
    void savePicture(QWidget* parent, const QImage& picture);
    // The parameters asked for (and remembered), then the file.
    void exportDrillProgram(QWidget* parent, const FabricationModel& model, LengthUnit unit);

private:
    using Writer = std::string (*)(const FabricationModel&, LengthUnit);

    void exportWith(SaveDialog& dialog, Writer write, QWidget* parent,
                    const FabricationModel& model, LengthUnit unit);

    Dialogs& dialogs_;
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
};

} // namespace cercles
