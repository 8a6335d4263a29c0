#include "canvasexportmenu.h"

#include "aboutbox.h"
#include "dialogs.h"
#include "platecanvas.h"

#include "app/searchwindow/mostholeslauncher.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace cercles {

CanvasExportMenu::CanvasExportMenu(PlateCanvas& canvas, const FabricationModel& holes,
                                   Dialogs& dialogs)
    : QObject(&canvas), canvas_(canvas), holes_(holes), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("canvasExportMenu"));
    addAction(QStringLiteral("Exporter en DXF\u2026"), &CanvasExportMenu::exportDxf);
    addAction(QStringLiteral("Exporter en SVG\u2026"), &CanvasExportMenu::exportSvg);
    addAction(QStringLiteral("Exporter en CSV\u2026"), &CanvasExportMenu::exportCsv);
    addAction(QStringLiteral("Gabarit de perçage (PDF)\u2026"),
              &CanvasExportMenu::exportDrillingTemplate);
    addAction(QStringLiteral("Programme de perçage (G-code)…"),
              &CanvasExportMenu::exportDrillProgram);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    canvas_.addAction(separator);
    addAction(QStringLiteral("Enregistrer l'image\u2026"), &CanvasExportMenu::saveImage);
    addAction(QStringLiteral("Copier l'image"), &CanvasExportMenu::copyImage);
    auto* searchSeparator = new QAction(this);
    searchSeparator->setSeparator(true);
    canvas_.addAction(searchSeparator);
    addAction(QStringLiteral("Chercher le plus de trous\u2026"), &CanvasExportMenu::openMostHoles);

    // The numbers are exported as typed; the unit only says what they are.
    auto* units = new QMenu(QStringLiteral("Unité des exports"), &canvas_);
    auto* group = new QActionGroup(units);
    QAction* millimetres = units->addAction(QStringLiteral("Millimètres (mm)"));
    inches_ = units->addAction(QStringLiteral("Pouces (in)"));
    for (QAction* unit : {millimetres, inches_}) {
        unit->setCheckable(true);
        group->addAction(unit);
    }
    millimetres->setChecked(true);
    auto* unitSeparator = new QAction(this);
    unitSeparator->setSeparator(true);
    canvas_.addAction(unitSeparator);
    canvas_.addAction(units->menuAction());

    auto* papers = new QMenu(QStringLiteral("Papier du gabarit"), &canvas_);
    papers_ = new QActionGroup(papers);
    for (const drilling::Paper paper :
         {drilling::Paper::A4, drilling::Paper::A3, drilling::Paper::Letter}) {
        QAction* choice = papers->addAction(QString::fromUtf8(drilling::paperName(paper).data()));
        choice->setCheckable(true);
        choice->setData(static_cast<int>(paper));
        choice->setChecked(paper == drilling::Paper::A4);
        papers_->addAction(choice);
    }
    canvas_.addAction(papers->menuAction());

    auto* aboutSeparator = new QAction(this);
    aboutSeparator->setSeparator(true);
    canvas_.addAction(aboutSeparator);
    addAction(QStringLiteral("À propos de Cercles\u2026"), &CanvasExportMenu::about);

    canvas_.setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* CanvasExportMenu::addAction(const QString& text, void (CanvasExportMenu::*slot)())
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    canvas_.addAction(action);
    return action;
}

LengthUnit CanvasExportMenu::unit() const
{
    return inches_->isChecked() ? LengthUnit::Inch : LengthUnit::Millimetre;
}

drilling::Paper CanvasExportMenu::paper() const
{
    return static_cast<drilling::Paper>(papers_->checkedAction()->data().toInt());
}

void CanvasExportMenu::exportDxf()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { exports_.exportDxf(canvas_.window(), holes_, unit()); });
}

void CanvasExportMenu::exportSvg()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { exports_.exportSvg(canvas_.window(), holes_, unit()); });
}

void CanvasExportMenu::exportCsv()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { exports_.exportCsv(canvas_.window(), holes_, unit()); });
}

void CanvasExportMenu::exportDrillingTemplate()
{
    showingErrors(dialogs_, canvas_.window(), [this] {
        exports_.exportDrillingTemplate(canvas_.window(), holes_, unit(), paper());
    });
}

void CanvasExportMenu::exportDrillProgram()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { exports_.exportDrillProgram(canvas_.window(), holes_, unit()); });
}

void CanvasExportMenu::saveImage()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { exports_.savePicture(canvas_.window(), canvas_.picture()); });
}

void CanvasExportMenu::copyImage()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { QGuiApplication::clipboard()->setImage(canvas_.picture()); });
}

void CanvasExportMenu::about()
{
    showAboutBox(dialogs_, canvas_.window());
}

void CanvasExportMenu::openMostHoles()
{
    showingErrors(dialogs_, canvas_.window(),
                  [this] { openMostHolesWindow(*canvas_.window(), dialogs_); });
}

} // namespace cercles
