#pragma once

#include "exportchoices.h"
#include "fabricationexports.h"

#include "drillingtemplate/paper.h"
#include "fabrication/fabrication.h"

#include <QObject>

#include <optional>

class QAction;
class QActionGroup;
class QImage;

namespace cercles {

class Dialogs;
class LengthSource;
class PlateCanvas;
class StatusNote;

// The plate canvas's context menu: the last run's holes exported as DXF, SVG or CSV or as a
// drilling template (PDF), and the canvas's picture saved as PNG or copied. Nothing here runs
// a layout: the exports come from the model the window makes from each run's outcome, the
// picture from the canvas as it stands. An export after a run that stopped at an error writes
// nothing and says why in the error box; one that succeeds says so in a note over the canvas
// that fades. The unit, the paper and the last folder are the ones the window "Le plus de
// trous" uses too.
class CanvasExportMenu final : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `canvas`; `holes`, `dialogs` and `lengths` must outlive it.
    CanvasExportMenu(PlateCanvas& canvas, const FabricationModel& holes, Dialogs& dialogs,
                     const LengthSource& lengths);

    void exportDxf();
    void exportSvg();
    void exportCsv();
    void exportDrillingTemplate();
    void exportDrillProgram();
    void saveImage();
    void copyImage();
    void openMostHoles();
    // "À propos de Cercles…": the version, the licence and the Qt version.
    void about();

    // The unit the exported files declare, chosen in the menu's "Unité des exports".
    LengthUnit unit() const { return choices_->unit(); }
    // The paper the drilling template is tiled over, chosen in "Papier du gabarit".
    drilling::Paper paper() const { return choices_->paper(); }
    ExportChoices& choices() { return *choices_; }

private:
    QAction* addAction(const QString& text, void (CanvasExportMenu::*slot)());
    void addSeparator();
    void addChoiceMenus();
    void showChoices();
    // Runs an export at the edge that shows its error, and notes the file it wrote.
    void exporting(std::optional<QString> (FabricationExports::*run)(QWidget*,
                                                                     const FabricationModel&));
    void noteSaved(const std::optional<QString>& path);

    PlateCanvas& canvas_;
    const FabricationModel& holes_;
    Dialogs& dialogs_;
    const LengthSource& lengths_;
    ExportChoices* choices_ = nullptr;
    std::optional<FabricationExports> exports_;
    StatusNote* note_ = nullptr;
    QActionGroup* units_ = nullptr;
    QActionGroup* papers_ = nullptr;
};

} // namespace cercles
