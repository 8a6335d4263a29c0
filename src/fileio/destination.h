#pragma once

#include <string>
#include <string_view>

namespace cercles {

// Where the bytes written to a path really go, once its symbolic links are followed.
struct Destination {
    enum class Kind {
        File,       // a regular file, or nothing yet: replaced whole or created
        Folder,     // cannot be written
        Stream,     // a device, a pipe or a socket reached by name: written to as it is
        Descriptor, // an open descriptor of this process (/dev/stdout, /proc/self/fd/N...)
    };
    Kind kind = Kind::File;
    std::string path;    // the last link's target (File, Folder, Stream)
    int descriptor = -1; // Descriptor
    bool exists = false; // File: whether there is a file to replace
};

// Follows the link chain of `path` one link at a time, as the kernel would, but stops at a
// name that stands for an open descriptor, whose own link names no real file (a pipe, a
// deleted file). A dangling link resolves to the file it names. Returns false with the
// system's error number in `error` when the chain cannot be followed (a loop, say).
bool resolveDestination(const std::string& path, Destination& destination, int& error);

// The descriptor that a name stands for: 0, 1 and 2 for /dev/stdin, /dev/stdout and
// /dev/stderr, N for /dev/fd/N and /proc/self/fd/N (or this process's own number); -1 for
// any other name.
int descriptorNamed(std::string_view path);

} // namespace cercles
