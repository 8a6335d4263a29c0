#include "mostholeslauncher.h"

#include "mostholeswindow.h"

#include "app/tform1.h"

#include <QLineEdit>
#include <QPointer>

namespace cercles {

namespace {

QString fieldText(QWidget& window, const char* name)
{
    const auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name));
    return field ? field->text() : QString();
}

} // namespace

void openMostHolesWindow(QWidget& mainWindow, Dialogs& dialogs)
{
    auto* window = mainWindow.findChild<MostHolesWindow*>(QStringLiteral("mostHolesWindow"),
                                                          Qt::FindDirectChildrenOnly);
    if (!window) {
        const QPointer<TForm1> form = qobject_cast<TForm1*>(&mainWindow);
        const QString separator = form ? form->decimalSeparator() : QStringLiteral(",");
        // The colour the main window draws its holes in at the time of drawing.
        auto colour = [form] { return form ? form->CouleurTrou() : kRed; };
        window = new MostHolesWindow(dialogs, separator, colour, &mainWindow);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!window->searching())
        window->setLengths(fieldText(mainWindow, "S_Dext"), fieldText(mainWindow, "S_Dled"),
                           fieldText(mainWindow, "S_Ep"));
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace cercles
