#pragma once

class QWidget;

namespace cercles {

class Dialogs;

// Opens the window "Le plus de trous" for the main window `mainWindow`, or brings forward the
// one already open. Unless it is searching, it takes the main window's three lengths as they
// stand in its fields.
void openMostHolesWindow(QWidget& mainWindow, Dialogs& dialogs);

} // namespace cercles
