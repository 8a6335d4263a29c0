#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cercles::report {

// A file opened for reading only if it is a regular file. The kind is checked on the opened
// descriptor, which is opened without blocking, so a FIFO without a writer, a device or a
// folder is refused at once instead of hanging or reading without end. Raises Error
// "Impossible d'ouvrir le fichier "PATH". REASON" in French.
class RegularFileReader {
public:
    explicit RegularFileReader(const std::string& path);
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;
    ~RegularFileReader();

    // The size the file system gives; only a hint, the file may grow or shrink meanwhile.
    std::uintmax_t statedSize() const { return statedSize_; }

    // Appends at most `count` bytes to `into`; returns how many, 0 at the end of the file.
    std::size_t readInto(std::string& into, std::size_t count);

private:
    std::string path_;
    int fd_ = -1;
    std::uintmax_t statedSize_ = 0;
};

} // namespace cercles::report
