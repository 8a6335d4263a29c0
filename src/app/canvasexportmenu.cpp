/*
 * Fills a plate canvas's context menu with actions that export the holes, save or copy the
 * picture, open the most-holes search and show the about box. The entries are QActions added to
 * the canvas itself, each command wired to a slot of this object. A file export runs inside
 * showingErrors and then leaves the saved path in a note over the canvas. The unit and paper
 * submenus write to one ExportChoices, whose changed signal brings their check marks into line;
 * the exports and the search window are given that same object.
 */
#include "canvasexportmenu.h"

#include "aboutbox.h"
#include "dialogs.h"
#include "platecanvas.h"
#include "statusnote.h"

#include "app/searchwindow/mostholeslauncher.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace cercles {

// The order of the calls below is the order of the menu, since Qt lists a widget's actions as they
// were added. As a child of the canvas, this object is destroyed with it.
CanvasExportMenu::CanvasExportMenu(PlateCanvas& canvas, const FabricationModel& holes,
                                   Dialogs& dialogs, const LengthSource& lengths)
    : QObject(&canvas), canvas_(canvas), holes_(holes), dialogs_(dialogs), lengths_(lengths),
      choices_(new ExportChoices(this))
{
    setObjectName(QStringLiteral("canvasExportMenu"));
    exports_.emplace(dialogs_, *choices_);
    addAction(QStringLiteral("Exporter en DXF\u2026"), &CanvasExportMenu::exportDxf);
    addAction(QStringLiteral("Exporter en SVG\u2026"), &CanvasExportMenu::exportSvg);
    addAction(QStringLiteral("Exporter en CSV\u2026"), &CanvasExportMenu::exportCsv);
    addAction(QStringLiteral("Gabarit de perçage (PDF)\u2026"),
              &CanvasExportMenu::exportDrillingTemplate);
    addAction(QStringLiteral("Programme de perçage (G-code)\u2026"),
              &CanvasExportMenu::exportDrillProgram);
    addSeparator();
    addAction(QStringLiteral("Enregistrer l'image\u2026"), &CanvasExportMenu::saveImage);
    addAction(QStringLiteral("Copier l'image"), &CanvasExportMenu::copyImage);
    addSeparator();
    addAction(QStringLiteral("Chercher le plus de trous\u2026"), &CanvasExportMenu::openMostHoles);
    addSeparator();
    addChoiceMenus();
    addSeparator();
    addAction(QStringLiteral("À propos de Cercles\u2026"), &CanvasExportMenu::about);
    // With this policy Qt builds the right-click menu from the canvas's own action list, so no
    // code here has to open one.
    canvas_.setContextMenuPolicy(Qt::ActionsContextMenu);

    // Over the canvas's bottom edge, where the plate of the default run leaves white.
    note_ = new StatusNote(&canvas_);
    note_->setBackground(QColor(255, 255, 255, 220));
    note_->setContentsMargins(6, 2, 6, 2);
    note_->setGeometry(0, PlateCanvas::kSize - 24, PlateCanvas::kSize, 24);
    // Mouse events over the strip go on to the canvas beneath; otherwise the note would take the
    // right clicks made there.
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QAction* CanvasExportMenu::addAction(const QString& text, void (CanvasExportMenu::*slot)())
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    canvas_.addAction(action);
    return action;
}

void CanvasExportMenu::addSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    canvas_.addAction(separator);
}

void CanvasExportMenu::addChoiceMenus()
{
    // The numbers are exported as typed; the unit only says what they are.
    auto* units = new QMenu(QStringLiteral("Unité des exports"), &canvas_);
    units_ = new QActionGroup(units);
    for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch}) {
        QAction* choice = units->addAction(unitLabel(unit));
        choice->setCheckable(true);
        choice->setData(static_cast<int>(unit));
        units_->addAction(choice);
        // The lambda copies unit because the loop variable is gone by the time of a click. A
        // user's choice emits triggered but setChecked does not, so showChoices can set the marks
        // without calling back into choices_.
        connect(choice, &QAction::triggered, this, [this, unit] { choices_->setUnit(unit); });
    }
    // The canvas lists actions, not menus, so the submenu goes in through the action that stands
    // for it.
    canvas_.addAction(units->menuAction());

    auto* papers = new QMenu(QStringLiteral("Papier du gabarit"), &canvas_);
    papers_ = new QActionGroup(papers);
    for (const drilling::Paper paper : kPapers) {
        QAction* choice = papers->addAction(paperLabel(paper));
        choice->setCheckable(true);
        choice->setData(static_cast<int>(paper));
        papers_->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, paper] { choices_->setPaper(paper); });
    }
    canvas_.addAction(papers->menuAction());
    // Sets the first marks, before any change has been signalled.
    showChoices();
    connect(choices_, &ExportChoices::changed, this, &CanvasExportMenu::showChoices);
}

// Compares the enum number stored in each action with the current choice, so a change made
// elsewhere through the same ExportChoices shows here too.
void CanvasExportMenu::showChoices()
{
    for (QAction* unit : units_->actions())
        unit->setChecked(unit->data().toInt() == static_cast<int>(choices_->unit()));
    for (QAction* paper : papers_->actions())
        paper->setChecked(paper->data().toInt() == static_cast<int>(choices_->paper()));
}

// Takes the export as a pointer to member, so that the five file formats share one course: run it
// on the holes, then note the path it returns.
void CanvasExportMenu::exporting(
    std::optional<QString> (FabricationExports::*run)(QWidget*, const FabricationModel&))
{
    showingErrors(dialogs_, canvas_.window(),
                  [&] { noteSaved(((*exports_).*run)(canvas_.window(), holes_)); });
}

void CanvasExportMenu::noteSaved(const std::optional<QString>& path)
{
    // Without a path nothing was reported as saved, and the note is left as it is.
    if (path)
        note_->showNote(savedNote(*path));
}

void CanvasExportMenu::exportDxf() { exporting(&FabricationExports::exportDxf); }
void CanvasExportMenu::exportSvg() { exporting(&FabricationExports::exportSvg); }
void CanvasExportMenu::exportCsv() { exporting(&FabricationExports::exportCsv); }

void CanvasExportMenu::exportDrillingTemplate()
{
    exporting(&FabricationExports::exportDrillingTemplate);
}

void CanvasExportMenu::exportDrillProgram() { exporting(&FabricationExports::exportDrillProgram); }

void CanvasExportMenu::saveImage()
{
    showingErrors(dialogs_, canvas_.window(), [this] {
        noteSaved(exports_->savePicture(canvas_.window(), canvas_.picture(), holes_));
    });
}

void CanvasExportMenu::copyImage()
{
    showingErrors(dialogs_, canvas_.window(), [this] {
        QGuiApplication::clipboard()->setImage(canvas_.picture());
        // Comes after the clipboard call, so an exception while the picture is made or handed over
        // skips the note.
        note_->showNote(QStringLiteral("Image copiée dans le presse-papiers"));
    });
}

void CanvasExportMenu::about()
{
    showAboutBox(dialogs_, canvas_.window());
}

void CanvasExportMenu::openMostHoles()
{
    showingErrors(dialogs_, canvas_.window(), [this] {
        openMostHolesWindow(*canvas_.window(), lengths_, dialogs_, *choices_);
    });
}

} // namespace cercles
