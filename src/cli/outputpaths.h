#pragma once

#include "option.h"

#include <optional>
#include <string>
#include <vector>

namespace cercles::cli {

// An output file the command line asks for: the option that names it and the path.
struct OutputFile {
    Option option;
    std::string path;
};

// Why two of the outputs cannot both be written, if they cannot: the same path given twice,
// or two paths to the same file (through links, or by device and inode), would leave only the
// last one written; so would a file that one output replaces while another writes to it
// through a descriptor. Streams (standard output, a descriptor, a device or a pipe) take each
// output after the other and may be named several times.
std::optional<std::string> sharedOutputProblem(const std::vector<OutputFile>& outputs);

// Whether the output `option` names a stream that another of the outputs names too.
bool sharesAStream(const std::vector<OutputFile>& outputs, Option option);

} // namespace cercles::cli
