#pragma once

#include <QString>

class QApplication;

namespace cercles {

// Qt's own texts (dialogs, standard buttons) in French, from Qt's translations.
void installFrenchTranslations(QApplication& application);

// Close faces for the window's fonts where they are not installed.
void installFontSubstitutes();

} // namespace cercles
