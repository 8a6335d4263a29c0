#include "gcodeoptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cercles::cli {

namespace {

// A number as typed, with "." or "," as the decimal separator.
std::optional<double> number(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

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
    return depth || safeHeight || retractHeight || plungeFeed || spindleSpeed || peck || cycle ||
           origin;
}

bool isGcodeOption(std::string_view name)
{
    return name == "--gcode" || name == "--profondeur" || name == "--securite" ||
           name == "--degagement" || name == "--avance" || name == "--broche" ||
           name == "--debourrage" || name == "--cycle" || name == "--origine";
}

bool setGcodeOption(GcodeFile& file, std::string_view name, const std::string& value,
                    std::string& problem)
{
    if (name == "--gcode") {
        if (value.empty()) {
            problem = "l'option --gcode attend un nom de fichier";
            return false;
        }
        file.path = value;
        return true;
    }
    if (name == "--cycle") {
        if (value == "explicite")
            file.cycle = drill::DrillCycle::Explicit;
        else if (value == "g81")
            file.cycle = drill::DrillCycle::Canned;
        else {
            problem = "cycle inconnu : " + value + " (explicite ou g81)";
            return false;
        }
        return true;
    }
    if (name == "--origine") {
        if (value == "centre")
            file.origin = drill::ProgramOrigin::Centre;
        else if (value == "coin")
            file.origin = drill::ProgramOrigin::Corner;
        else {
            problem = "origine inconnue : " + value + " (centre ou coin)";
            return false;
        }
        return true;
    }
    const std::optional<double> v = number(value);
    if (!v) {
        problem = "nombre attendu pour " + std::string(name) + " : " + value;
        return false;
    }
    std::optional<double>& target = name == "--profondeur"   ? file.depth
                                    : name == "--securite"   ? file.safeHeight
                                    : name == "--degagement" ? file.retractHeight
                                    : name == "--avance"     ? file.plungeFeed
                                    : name == "--broche"     ? file.spindleSpeed
                                                             : file.peck;
    target = v;
    return true;
}

bool checkGcodeOptions(const GcodeFile& file, LengthUnit unit, std::string& problem)
{
    if (file.path.empty()) {
        if (!file.anyParameter())
            return true;
        problem = "les options du programme de perçage demandent --gcode FICHIER";
        return false;
    }
    if (const auto why = drill::parameterProblem(file.parameters(unit))) {
        problem = *why;
        // The usage line that follows reads better without the sentence's period.
        if (!problem.empty() && problem.back() == '.')
            problem.pop_back();
        return false;
    }
    return true;
}

} // namespace cercles::cli
