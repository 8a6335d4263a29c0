#pragma once

#include <QString>

namespace cercles {

// The decimal separator of the system's regional settings (LC_ALL, LC_NUMERIC, LANG), as the
// window shows numbers and the command-line tool reads them by default.
QString systemDecimalSeparator();

} // namespace cercles
