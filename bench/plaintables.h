#pragma once

#include <cstdint>
#include <string>

namespace cercles::bench {

// The concentric capacity layout (D = 2006, d = 2, e = 0: 500 rings, 786,718 holes) made the
// plainest way: one thread, cosl and sinl, snprintf, both tables streamed by stdio to two
// files with CR LF line ends. The baseline the program's capacity figures are measured
// against. Returns the number of holes written.
std::int64_t writePlainTables(const std::string& ringsPath, const std::string& coordinatesPath);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// value goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace cercles::bench
