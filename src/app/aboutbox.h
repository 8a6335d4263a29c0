#pragma once

#include <QString>

class QWidget;

namespace cercles {

class Dialogs;

// "À propos de Cercles": the program's version, its licence and the Qt it runs on.
QString aboutText();

// Shows it through the window's dialogs.
void showAboutBox(Dialogs& dialogs, QWidget* parent);

} // namespace cercles
