#pragma once

#include "fileio/atomicfile.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace cercles::cli {

// An output file streamed while the run goes on, whose failure waits for commit(): the run
// is never cut short by an output, and the outputs fail in the order they are committed, as
// when each was written whole after the run. A file `held` keeps its bytes until commit():
// a stream that other outputs write to too gets them one whole output after the other.
class DeferredFile {
public:
    explicit DeferredFile(const std::string& path, bool held = false);

    const std::string& path() const { return path_; }

    void write(std::string_view bytes);
    // Starts the file again, empty.
    void restart();
    // Raises the first error met since the file was opened, or that of the commit itself.
    void commit();

private:
    void open();
    void failed();

    std::string path_;
    std::unique_ptr<AtomicFile> file_;
    std::exception_ptr problem_;
    std::string held_;
    bool holding_ = false;
    bool written_ = false;
};

} // namespace cercles::cli
