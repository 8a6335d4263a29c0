#pragma once

#include <cstddef>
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
    // The plate's features as typed (read with the run's decimal separator): --marge,
    // --ouverture, --fixations n:DF:DP[:A].
    std::string margin;
    std::string opening;
    std::string fixings;
    bool featuresGiven = false;
    // --trous: the smallest plate for this many holes instead of the most holes on a plate.
    std::optional<std::size_t> holes;
};

// Applies one of them, --trous included, its number read as the lengths are (with the run's
// decimal separator, an exponent allowed); why the value does not fit, if it does not.
std::optional<std::string> setSearchOption(SearchOptions& search, std::string_view name,
                                           const std::string& value,
                                           std::string_view decimalSeparator);

// The budget belongs to the search, which has no ring table and no report: why the options
// do not go together, if they do not.
std::optional<std::string> searchOptionsProblem(const SearchOptions& search,
                                                const std::string& ringsFile,
                                                const std::string& reportFile);

// The fields of --fixations are separated by ':', which cannot then be the decimal separator.
std::optional<std::string> fixingsSeparatorProblem(const SearchOptions& search,
                                                   const std::optional<std::string>& decimalSeparator);

} // namespace cercles::cli
