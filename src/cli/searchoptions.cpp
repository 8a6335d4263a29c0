#include "searchoptions.h"

#include "engine/decimalparser.h"
#include "engine/error.h"

#include <cmath>

namespace cercles::cli {

namespace {

// An hour is far beyond what a search gains anything from; a mistyped budget should not
// keep a script waiting for days.
constexpr double kMaxSeconds = 3600;
// Likewise for a budget of evaluations, which no clock bounds: about a quarter of an hour of
// one core's work at the most.
constexpr std::uint64_t kMaxEvaluations = 1'000'000'000;

std::optional<long double> number(const std::string& text, std::string_view separator)
{
    try {
        const long double value = parseDecimal(text, separator);
        if (std::isfinite(value))
            return value;
    } catch (const Error&) {
    }
    return std::nullopt;
}

// A whole number from 0 to 2^64 - 1; the 64-bit significand holds every one of them.
std::optional<std::uint64_t> wholeNumber(const std::string& text, std::string_view separator)
{
    const std::optional<long double> value = number(text, separator);
    if (!value || *value < 0 || *value != std::floor(*value) || *value >= 0x1p64L)
        return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

} // namespace

std::optional<std::string> setSearchOption(SearchOptions& search, std::string_view name,
                                           const std::string& value,
                                           std::string_view decimalSeparator)
{
    if (name == "--marge" || name == "--ouverture" || name == "--fixations") {
        // Read as lengths once the plate is read, with the same messages.
        search.featuresGiven = true;
        if (value.empty())
            return "l'option " + std::string(name) + " attend une valeur";
        (name == "--marge" ? search.margin
                           : name == "--ouverture" ? search.opening : search.fixings) = value;
        return std::nullopt;
    }
    if (name == "--trous") {
        const std::optional<std::uint64_t> v = wholeNumber(value, decimalSeparator);
        if (!v || *v < 1 || *v > 20'000)
            return "nombre de trous attendu, de 1 à 20 000 : " + value;
        search.holes = static_cast<std::size_t>(*v);
        return std::nullopt;
    }
    search.budgetGiven = true;
    if (name == "--duree") {
        const std::optional<long double> v = number(value, decimalSeparator);
        if (!v || !(*v > 0) || *v > kMaxSeconds)
            return "durée attendue en secondes, plus de 0 et au plus 3600 : " + value;
        search.seconds = static_cast<double>(*v);
        return std::nullopt;
    }
    const std::optional<std::uint64_t> v = wholeNumber(value, decimalSeparator);
    if (!v)
        return "nombre entier attendu pour " + std::string(name) + " : " + value;
    if (name == "--evaluations" && (*v == 0 || *v > kMaxEvaluations))
        return "nombre d'évaluations attendu, de 1 à 1 000 000 000 : " + value;
    if (name == "--graine")
        search.seed = *v;
    else
        search.evaluations = *v;
    return std::nullopt;
}

std::optional<std::string> searchOptionsProblem(const SearchOptions& search,
                                                const std::string& ringsFile,
                                                const std::string& reportFile)
{
    if (search.holes) {
        // The smallest plate takes a margin, but no opening or fixing holes.
        if (!search.opening.empty() || !search.fixings.empty())
            return "--trous cherche une plaque pleine : ni --ouverture ni --fixations avec lui";
        if (search.enabled)
            return "--trous cherche la plaque : pas de --forme optimise avec lui";
        if (!ringsFile.empty() || !reportFile.empty())
            return "--trous n'a ni tableau des anneaux (--anneaux) ni rapport (--rapport)";
        return std::nullopt;
    }
    if (!search.enabled) {
        if (search.budgetGiven)
            return "--duree, --graine et --evaluations ne vont qu'avec --forme optimise";
        if (search.featuresGiven)
            return "--marge, --ouverture et --fixations ne vont qu'avec --forme optimise";
        return std::nullopt;
    }
    if (!ringsFile.empty())
        return "la forme optimise n'a pas de tableau des anneaux (--anneaux)";
    if (!reportFile.empty())
        return "la forme optimise n'a pas de rapport (--rapport)";
    return std::nullopt;
}

std::optional<std::string> fixingsSeparatorProblem(const SearchOptions& search,
                                                   const std::optional<std::string>& decimalSeparator)
{
    if (search.fixings.empty() || decimalSeparator != ":")
        return std::nullopt;
    return "--separateur : ne va pas avec --fixations, dont « : » sépare les champs";
}

} // namespace cercles::cli
