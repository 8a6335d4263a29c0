/*
 * Reads the system locale, not the default QLocale a program may replace.
 */
#include "decimalseparator.h"

#include <QLocale>

namespace cercles {

QString systemDecimalSeparator()
{
    return QLocale::system().decimalPoint();
}

} // namespace cercles
