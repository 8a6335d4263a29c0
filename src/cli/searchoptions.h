#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cercles::cli {

// The search for the most holes (--forme optimise) and its budget.
struct SearchOptions {
    bool enabled = false;
    double seconds = 3;                        // --duree
    std::uint64_t seed = 1;                    // --graine
    std::optional<std::uint64_t> evaluations; // --evaluations: a reproducible budget
    bool budgetGiven = false;                  // any of the three
};

// Applies one of them, its number read as the lengths are (with the run's decimal separator,
// an exponent allowed); why the value does not fit, if it does not.
std::optional<std::string> setSearchOption(SearchOptions& search, std::string_view name,
                                           const std::string& value,
                                           std::string_view decimalSeparator);

// The budget belongs to the search, which has no ring table and no report: why the options
// do not go together, if they do not.
std::optional<std::string> searchOptionsProblem(const SearchOptions& search,
                                                const std::string& ringsFile,
                                                const std::string& reportFile);

} // namespace cercles::cli
