#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cercles::cli {

// The tool's standard output, closed once written, so that a full disk or a closed
// descriptor is seen instead of ignored.
class StandardOutput {
public:
    StandardOutput();

    void put(std::string_view text);
    // Flushes and closes standard output; what went wrong, if anything, in French.
    std::optional<std::string> close();
};

} // namespace cercles::cli
