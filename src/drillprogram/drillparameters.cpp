/*
 * Supplies starting machining values for each unit and tests a set of values before a program is
 * made from it. parameterProblem() returns the message of the first rule broken, or nullopt when
 * all of them hold.
 */
#include "drillprogram/drillparameters.h"

#include <cmath>

namespace cercles::drill {

DrillParameters defaultDrillParameters(LengthUnit unit)
{
    if (unit == LengthUnit::Inch)
        return {0.14, 0.2, 0.04, 4, 10000, 0, DrillCycle::Explicit, ProgramOrigin::Centre};
    return {3.5, 5, 1, 100, 10000, 0, DrillCycle::Explicit, ProgramOrigin::Centre};
}

// The finiteness tests stop infinity, which passes a plain "above zero" test. The two heights are
// compared only once both are known to be finite; equal heights are accepted.
std::optional<std::string> parameterProblem(const DrillParameters& p)
{
    // Written as "not above" so that a value that is not a number is refused too.
    if (!(p.depth > 0) || !std::isfinite(p.depth))
        return "La profondeur de perçage doit être supérieure à zéro.";
    if (!(p.retractHeight > 0) || !std::isfinite(p.retractHeight))
        return "La hauteur de dégagement doit être supérieure à zéro (au-dessus de la plaque).";
    if (!(p.safeHeight > 0) || !std::isfinite(p.safeHeight))
        return "La hauteur de sécurité doit être supérieure à zéro (au-dessus de la plaque).";
    if (p.safeHeight < p.retractHeight)
        return "La hauteur de sécurité ne doit pas être inférieure à la hauteur de dégagement.";
    if (!(p.plungeFeed > 0) || !std::isfinite(p.plungeFeed))
        return "L'avance de perçage doit être supérieure à zéro.";
    if (!(p.spindleSpeed > 0) || !std::isfinite(p.spindleSpeed))
        return "La vitesse de broche doit être supérieure à zéro.";
    // Zero is allowed here, unlike the other values, because it selects a single plunge.
    if (!(p.peck >= 0) || !std::isfinite(p.peck))
        return "Le débourrage doit être positif ou nul (0 : sans débourrage).";
    return std::nullopt;
}

} // namespace cercles::drill
