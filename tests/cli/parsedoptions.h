#pragma once

#include "cli/options.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cercles::testing {

// parseOptions with "." as the system's decimal separator: the options, or nothing with the
// usage problem in `problem`.
inline std::optional<cli::Options> parsedOptions(const std::vector<std::string>& arguments,
                                                 std::string& problem)
{
    auto parsed = cli::parseOptions(arguments, ".");
    if (auto* why = std::get_if<cli::UsageProblem>(&parsed)) {
        problem = why->text;
        return std::nullopt;
    }
    return std::get<cli::Options>(std::move(parsed));
}

} // namespace cercles::testing
