/*
 * Checks the default drilling parameters and the rules that parameterProblem applies to them. Both
 * tests start from defaultDrillParameters: one expects the defaults to pass in either unit, the
 * other spoils one field at a time and compares the sentence returned. A result of nullopt means
 * the parameters are accepted.
 */
#include "drillprogram/drillparameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using cercles::LengthUnit;
using cercles::drill::defaultDrillParameters;
using cercles::drill::DrillParameters;
using cercles::drill::parameterProblem;

TEST(DrillParameters, TheDefaultsMakeAProgramInEitherUnit)
{
    for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch}) {
        const DrillParameters p = defaultDrillParameters(unit);
        EXPECT_EQ(parameterProblem(p), std::nullopt);
        // Stricter than the rule itself, which also accepts two equal heights.
        EXPECT_GT(p.safeHeight, p.retractHeight);
    }
    // The same drill: the inch defaults are the millimetre ones, converted and rounded.
    const DrillParameters mm = defaultDrillParameters(LengthUnit::Millimetre);
    // The inch values are rounded for reading, so they match only within a tolerance: 0.1 mm for
    // lengths, 2 mm/min for the feed. The spindle speed involves no length and must be identical.
    const DrillParameters in = defaultDrillParameters(LengthUnit::Inch);
    EXPECT_NEAR(in.depth * 25.4, mm.depth, 0.1);
    EXPECT_NEAR(in.safeHeight * 25.4, mm.safeHeight, 0.1);
    EXPECT_NEAR(in.plungeFeed * 25.4, mm.plungeFeed, 2);
    EXPECT_EQ(in.spindleSpeed, mm.spindleSpeed);
}

TEST(DrillParameters, ImpossibleValuesAreRefusedWithTheirReason)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        // A std::function rather than a function pointer, since some of the lambdas capture nan or
        // infinity.
        std::function<void(DrillParameters&)> change;
        const char* problem; // nullptr: accepted
    };
    const char* depth = "La profondeur de perçage doit être supérieure à zéro.";
    const char* retract =
        "La hauteur de dégagement doit être supérieure à zéro (au-dessus de la plaque).";
    const char* safe =
        "La hauteur de sécurité doit être supérieure à zéro (au-dessus de la plaque).";
    const char* order =
        "La hauteur de sécurité ne doit pas être inférieure à la hauteur de dégagement.";
    const char* feed = "L'avance de perçage doit être supérieure à zéro.";
    const char* spindle = "La vitesse de broche doit être supérieure à zéro.";
    const char* peck = "Le débourrage doit être positif ou nul (0 : sans débourrage).";
    // NaN makes any ordered comparison false, so a check written as "depth <= 0" would let it
    // through; the NaN and infinity cases guard against that. A safe height of 0.5 is positive but
    // below the default retract height of 1 mm, so it must give the order message and not the sign
    // one.
    const Case cases[] = {
        {[](DrillParameters& p) { p.depth = 0; }, depth},
        {[](DrillParameters& p) { p.depth = -2; }, depth},
        {[&](DrillParameters& p) { p.depth = nan; }, depth},
        {[&](DrillParameters& p) { p.depth = infinity; }, depth},
        {[](DrillParameters& p) { p.retractHeight = 0; }, retract},
        {[](DrillParameters& p) { p.retractHeight = -1; }, retract},
        {[](DrillParameters& p) { p.safeHeight = 0; }, safe},
        {[](DrillParameters& p) { p.safeHeight = -5; }, safe},
        {[](DrillParameters& p) { p.safeHeight = 0.5; }, order},
        {[](DrillParameters& p) { p.safeHeight = p.retractHeight; }, nullptr},
        {[](DrillParameters& p) { p.plungeFeed = 0; }, feed},
        {[&](DrillParameters& p) { p.plungeFeed = nan; }, feed},
        {[](DrillParameters& p) { p.spindleSpeed = 0; }, spindle},
        {[](DrillParameters& p) { p.spindleSpeed = -100; }, spindle},
        {[](DrillParameters& p) { p.peck = -0.5; }, peck},
        {[](DrillParameters& p) { p.peck = 0; }, nullptr},
        {[](DrillParameters& p) { p.peck = 10; }, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Fresh defaults for each case keep one change from leaking into the next, so the message
        // can only concern the field just changed.
        DrillParameters p = defaultDrillParameters(LengthUnit::Millimetre);
        cases[i].change(p);
        const auto problem = parameterProblem(p);
        if (cases[i].problem)
            EXPECT_EQ(problem, std::optional<std::string>(cases[i].problem)) << "case " << i;
        else
            EXPECT_EQ(problem, std::nullopt) << "case " << i;
    }
}

} // namespace
