/*
 * Collects the drilling options and checks them in two stages. Each option is parsed and stored as
 * it is read, then the whole set is checked once the unit and the path are known. Values stay
 * optional until parameters() merges them with the unit's defaults, which keeps "not given"
 * distinct from a given value.
 */
#include "gcodeoptions.h"

#include "engine/decimalparser.h"
#include "engine/error.h"

#include <cmath>

namespace cercles::cli {

namespace {

// Text that does not parse and a value that is not finite both come back as no number, so the
// caller has one case to report.
std::optional<double> number(const std::string& text, std::string_view separator)
{
    try {
        const long double value = parseDecimal(text, separator);
        if (std::isfinite(value))
            return static_cast<double>(value);
    } catch (const Error&) {
    }
    return std::nullopt;
}

} // namespace

// Given numbers are taken as they stand, with no conversion: a depth of 5 is 5 mm or 5 inches
// according to the unit.
drill::DrillParameters GcodeFile::parameters(LengthUnit unit) const
{
    drill::DrillParameters p = drill::defaultDrillParameters(unit);
    p.depth = depth.value_or(p.depth);
    p.safeHeight = safeHeight.value_or(p.safeHeight);
    p.retractHeight = retractHeight.value_or(p.retractHeight);
    p.plungeFeed = plungeFeed.value_or(p.plungeFeed);
    p.spindleSpeed = spindleSpeed.value_or(p.spindleSpeed);
    p.peck = peck.value_or(p.peck);
    p.cycle = cycle.value_or(p.cycle);
    p.origin = origin.value_or(p.origin);
    return p;
}

bool GcodeFile::anyParameter() const
{
    // Tests presence and not value, so a depth given as 0 still counts.
    return depth || safeHeight || retractHeight || plungeFeed || spindleSpeed || peck || cycle ||
           origin;
}

// A rejected value returns before anything is stored, so the file keeps what it had.
std::optional<std::string> setGcodeOption(GcodeFile& file, std::string_view name,
                                          const std::string& value,
                                          std::string_view decimalSeparator)
{
    if (name == "--cycle") {
        if (value == "explicite")
            file.cycle = drill::DrillCycle::Explicit;
        else if (value == "g81")
            file.cycle = drill::DrillCycle::Canned;
        else
            return "cycle inconnu : " + value + " (explicite ou g81)";
        return std::nullopt;
    }
    if (name == "--origine") {
        if (value == "centre")
            file.origin = drill::ProgramOrigin::Centre;
        else if (value == "coin")
            file.origin = drill::ProgramOrigin::Corner;
        else
            return "origine inconnue : " + value + " (centre ou coin)";
        return std::nullopt;
    }
    const std::optional<double> v = number(value, decimalSeparator);
    if (!v)
        return "nombre attendu pour " + std::string(name) + " : " + value;
    // A name that matches none of the others lands in the peck, so the caller must pass only names
    // of known options.
    std::optional<double>& target = name == "--profondeur"   ? file.depth
                                    : name == "--securite"   ? file.safeHeight
                                    : name == "--degagement" ? file.retractHeight
                                    : name == "--avance"     ? file.plungeFeed
                                    : name == "--broche"     ? file.spindleSpeed
                                                             : file.peck;
    target = v;
    return std::nullopt;
}

std::optional<std::string> gcodeOptionsProblem(const GcodeFile& file, LengthUnit unit)
{
    // Without a path, the values themselves are not checked: their presence alone is the problem.
    if (file.path.empty()) {
        if (!file.anyParameter())
            return std::nullopt;
        return "les options du programme de perçage demandent --gcode FICHIER";
    }
    // The merged set is checked, so a given value is also judged against the defaults of the
    // options left out.
    if (auto why = drill::parameterProblem(file.parameters(unit))) {
        // The usage line that follows reads better without the sentence's period.
        if (!why->empty() && why->back() == '.')
            why->pop_back();
        return why;
    }
    return std::nullopt;
}

} // namespace cercles::cli
