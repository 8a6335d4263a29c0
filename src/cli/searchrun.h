#pragma once

#include "options.h"

#include <string>

namespace cercles::cli {

// Runs --forme optimise: the coordinate table and the count on standard output, or the files
// asked for; on standard error, when that is a terminal, a progress line and at the end the
// counts of the arrangements, the lattice and the search. Returns the exit
// status: 0 when the search completed, 1 when it stopped at an error or a file could not be
// written. The search uses `threads` threads.
int runSearch(const Options& options, const std::string& decimalSeparator, unsigned threads);

} // namespace cercles::cli
