#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cercles::cli {

// Why `text` cannot be the decimal separator, if it cannot: it must be one valid UTF-8
// character that no number or line could hold in another role, so that every table line and
// saved report reads back the way it was written.
std::optional<std::string> separatorProblem(std::string_view text);

} // namespace cercles::cli
