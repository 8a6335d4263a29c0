/*
 * Keeps a single such window directly under its owner: it is looked up by object name, created and
 * filled only when absent, then shown and brought forward.
 */
#include "mostholeslauncher.h"

#include "lengthsource.h"
#include "mostholeswindow.h"

namespace cercles {

void openMostHolesWindow(QWidget& owner, const LengthSource& source, Dialogs& dialogs,
                         ExportChoices& choices)
{
    auto* window = owner.findChild<MostHolesWindow*>(QStringLiteral("mostHolesWindow"),
                                                     Qt::FindDirectChildrenOnly);
    if (!window) {
        // The colour the holes are drawn in at the time of drawing.
        const LengthSource* from = &source;
        window = new MostHolesWindow(dialogs, choices, source.typedDecimalSeparator(),
                                     [from] { return from->drawnHoleColour(); }, &owner);
        // Closing deletes the window, so the next call finds none and builds one from the source's
        // current lengths.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setLengths(source.typedLengths());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace cercles
