#pragma once

// A file's bytes, read whole; empty for a file that cannot be read.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cercles::testing {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace cercles::testing
