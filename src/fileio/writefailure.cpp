/*
 * Pairs the fixed write-error message with the system's error number.
 */
#include "writefailure.h"

#include "filemessages.h"

namespace cercles {

WriteFailure::WriteFailure(int errorNumber)
    : Error(std::string(messages::kWriteError)), errorNumber_(errorNumber)
{
}

} // namespace cercles
