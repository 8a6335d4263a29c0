#pragma once

#include "options.h"

#include <string>

namespace cercles::cli {

// Runs --trous: the smallest plate for the holes. On standard output the coordinate table
// (unless a file option asks for files instead) and, in every case, the closing line
// "N trous, plaque Ø D"; every file asked for describes that plate. On standard error, when
// it is a terminal, a progress line with the diameter as it shrinks. Returns the exit
// status: 0 when the search completed, 1 when it stopped at an error or a file could not be
// written.
int runSmallestPlate(const Options& options, const std::string& decimalSeparator);

} // namespace cercles::cli
