#pragma once

class QWidget;

namespace cercles {

class Dialogs;
class ExportChoices;
class LengthSource;

// Opens the window "Le plus de trous" over `owner` with the lengths `source` holds, or brings
// forward the one already open, its fields as the user left them. `source`, `dialogs` and
// `choices` must outlive `owner`'s children.
void openMostHolesWindow(QWidget& owner, const LengthSource& source, Dialogs& dialogs,
                         ExportChoices& choices);

} // namespace cercles
