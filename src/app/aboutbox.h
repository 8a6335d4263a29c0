#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace cercles {

class Dialogs;

// "À propos de Cercles": the program's version, its licence and the Qt it runs on.
QString aboutText();

// The program's icon: the desktop theme's, or the one built into the program.
QIcon programIcon();

// Shows it through the window's dialogs.
void showAboutBox(Dialogs& dialogs, QWidget* parent);

} // namespace cercles
