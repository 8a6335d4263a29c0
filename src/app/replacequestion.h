#pragma once

#include <QString>

class QWidget;

namespace cercles {

class Dialogs;

// The one question every save of the program asks before it replaces a file: "Le fichier
// « plaque.dxf » existe déjà. Voulez-vous le remplacer ?", answered "Oui" or "Non" ("Non"
// chosen by default). True when `path` does not exist or the user answers "Oui".
bool mayReplace(Dialogs& dialogs, QWidget* parent, const QString& title, const QString& path);

// The question's text for `path`, for the dialogs that ask it.
QString replaceQuestion(const QString& path);

} // namespace cercles
