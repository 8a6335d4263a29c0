#pragma once

#include "fabricationexports.h"

#include "drillingtemplate/paper.h"
#include "fabrication/fabrication.h"

#include <QObject>

#include <string>

class QAction;
class QActionGroup;
class QImage;

namespace cercles {

class Dialogs;
class PlateCanvas;

// The plate canvas's context menu: the last run's holes exported as DXF, SVG or CSV or as a
// drilling template (PDF), and the canvas's picture saved as PNG or copied. Nothing here runs
// a layout: the exports come from the model the window makes from each run's outcome, the
// picture from the canvas as it stands. An export
// after a run that stopped at an error writes nothing and says why in the error box.
class CanvasExportMenu final : public QObject {
    Q_OBJECT

public:
    // Becomes a child of `canvas`; `holes` and `dialogs` must outlive it.
    CanvasExportMenu(PlateCanvas& canvas, const FabricationModel& holes, Dialogs& dialogs);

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
    LengthUnit unit() const;
    // The paper the drilling template is tiled over, chosen in "Papier du gabarit".
    drilling::Paper paper() const;

private:
    QAction* addAction(const QString& text, void (CanvasExportMenu::*slot)());

    PlateCanvas& canvas_;
    const FabricationModel& holes_;
    Dialogs& dialogs_;
    FabricationExports exports_{dialogs_};
    QAction* inches_ = nullptr;
    QActionGroup* papers_ = nullptr;
};

} // namespace cercles
