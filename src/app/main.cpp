/*
 * Sets up the application's names, icon, translations and fonts, builds the main form and the
 * report form, and runs the event loop until the program ends.
 */
#include "aboutbox.h"
#include "dialogs.h"
#include "preview/tf_qr.h"
#include "startup.h"
#include "tform1.h"

#include "qtsupport/decimalseparator.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Both names must be set before the first QSettings is made without arguments, as they decide
    // which file it opens.
    QApplication::setApplicationName(QStringLiteral("Cercles"));
    // The settings' file: ~/.config/Cercles/Cercles.conf.
    QApplication::setOrganizationName(QStringLiteral("Cercles"));
    // The menu entry and the icon installed with the program; desktops match the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.cercles.Cercles"));
    QApplication::setWindowIcon(cercles::programIcon());
    cercles::installFrenchTranslations(application);
    cercles::installFontSubstitutes();

    // Declared before the forms, so it is destroyed after them.
    cercles::QtDialogs dialogs;
    cercles::TForm1 form(dialogs, cercles::systemDecimalSeparator());
    cercles::TF_Qr reportForm;
    cercles::F_Qr = &reportForm;
    // The middle of the free screen area less half the form's size gives its top left corner.
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    return application.exec();
}
