/*
 * Makes up the program's about text and icon, and passes the text to a Dialogs object for display.
 */
#include "aboutbox.h"

#include "dialogs.h"

#include "version.h"

namespace cercles {

QString aboutText()
{
    // qVersion() gives the Qt loaded at run time, which can differ from the one compiled against.
    return QStringLiteral("Cercles %1\n"
                          "Disposition de trous ronds sur une plaque ronde.\n"
                          "Licence : %2 (%3).\n"
                          "Qt %4")
        .arg(QString::fromUtf8(kVersion), QString::fromUtf8(kLicenceName),
             QString::fromUtf8(kLicenceId), QString::fromUtf8(qVersion()));
}

QIcon programIcon()
{
    return QIcon::fromTheme(QStringLiteral("io.github.cercles.Cercles"),
                            QIcon(QStringLiteral(":/cercles/io.github.cercles.Cercles.svg")));
}

void showAboutBox(Dialogs& dialogs, QWidget* parent)
{
    dialogs.showAbout(parent, QStringLiteral("À propos de Cercles"), aboutText());
}

} // namespace cercles
