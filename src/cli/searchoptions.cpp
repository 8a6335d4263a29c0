#include "searchoptions.h"

#include <charconv>
#include <cmath>

namespace cercles::cli {

namespace {

// An hour is far beyond what a search gains anything from; a mistyped budget should not
// keep a script waiting for days.
constexpr double kMaxSeconds = 3600;
// Likewise for a budget of evaluations, which no clock bounds: about a quarter of an hour of
// one core's work at the most.
constexpr std::uint64_t kMaxEvaluations = 1'000'000'000;

std::optional<std::uint64_t> wholeNumber(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> seconds(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool setSearchOption(SearchOptions& search, std::string_view name, const std::string& value,
                     std::string& problem)
{
    if (name == "--marge" || name == "--ouverture" || name == "--fixations") {
        search.featuresGiven = true;
        if (value.empty()) {
            problem = "l'option " + std::string(name) + " attend une valeur";
            return false;
        }
        (name == "--marge" ? search.margin
                           : name == "--ouverture" ? search.opening : search.fixings) = value;
        return true;
    }
    search.budgetGiven = true;
    if (name == "--duree") {
        const std::optional<double> v = seconds(value);
        if (!v || !(*v > 0) || *v > kMaxSeconds) {
            problem = "durée attendue en secondes, plus de 0 et au plus 3600 : " + value;
            return false;
        }
        search.seconds = *v;
        return true;
    }
    const std::optional<std::uint64_t> v = wholeNumber(value);
    if (!v) {
        problem = "nombre entier attendu pour " + std::string(name) + " : " + value;
        return false;
    }
    if (name == "--evaluations" && (*v == 0 || *v > kMaxEvaluations)) {
        problem = "nombre d'évaluations attendu, de 1 à 1 000 000 000 : " + value;
        return false;
    }
    if (name == "--graine")
        search.seed = *v;
    else
        search.evaluations = *v;
    return true;
}

bool setSmallestPlateOption(SearchOptions& search, std::string_view, const std::string& value,
                            std::string& problem)
{
    const std::optional<std::uint64_t> v = wholeNumber(value);
    if (!v || *v < 1 || *v > 20'000) {
        problem = "nombre de trous attendu, de 1 à 20 000 : " + value;
        return false;
    }
    search.holes = static_cast<std::size_t>(*v);
    return true;
}

bool checkSearchOptions(const SearchOptions& search, const std::string& ringsFile,
                        const std::string& reportFile, std::string& problem)
{
    if (search.holes) {
        // The smallest plate takes a margin, but no opening or fixing holes.
        if (!search.opening.empty() || !search.fixings.empty()) {
            problem = "--trous cherche une plaque pleine : ni --ouverture ni --fixations avec lui";
            return false;
        }
        if (search.enabled) {
            problem = "--trous cherche la plaque : pas de --forme optimise avec lui";
            return false;
        }
        if (!ringsFile.empty() || !reportFile.empty()) {
            problem = "--trous n'a ni tableau des anneaux (--anneaux) ni rapport (--rapport)";
            return false;
        }
        return true;
    }
    if (!search.enabled) {
        if (search.budgetGiven)
            problem = "--duree, --graine et --evaluations ne vont qu'avec --forme optimise";
        else if (search.featuresGiven)
            problem = "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise";
        return !search.budgetGiven && !search.featuresGiven;
    }
    if (!ringsFile.empty()) {
        problem = "la forme optimise n'a pas de tableau des anneaux (--anneaux)";
        return false;
    }
    if (!reportFile.empty()) {
        problem = "la forme optimise n'a pas de rapport (--rapport)";
        return false;
    }
    return true;
}

} // namespace cercles::cli

namespace cercles::cli {

bool checkFixingsSeparator(const SearchOptions& search,
                           const std::optional<std::string>& decimalSeparator,
                           std::string& problem)
{
    if (search.fixings.empty() || decimalSeparator != ":")
        return true;
    problem = "--separateur : ne va pas avec --fixations, dont « : » sépare les champs";
    return false;
}

} // namespace cercles::cli
