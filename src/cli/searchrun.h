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

// Runs --trous: the smallest plate for the holes. On standard output the coordinate table
// (unless a file option asks for files instead) and, in every case, the closing line
// "N trous, plaque Ø D"; every file asked for describes that plate. On standard error, when
// it is a terminal, a progress line with the diameter as it shrinks. The same exit status.
int runSmallestPlate(const Options& options, const std::string& decimalSeparator,
                     unsigned threads);

} // namespace cercles::cli
