#pragma once

#include <optional>

// The marks that show a hole on a drilling template, in millimetres on paper.
namespace cercles::drilling {

// Half the length of each arm of a hole's centre cross: 1 mm at least, so that the cross
// shows beyond a 1 mm hole's outline, but short of half the pitch (the closest two centres
// can be), so that neighbours' arms never run into each other, though never inside the
// outline; short inside large holes, leaving room for the number.
double crossHalfLengthMm(double holeDiameterMm, double pitchMm);

// The shape of the font's digits in units of its em: the advance of one digit and the
// height of a digit above the baseline.
struct DigitShape {
    double advancePerEm = 0.556;
    double heightPerEm = 0.716;
};

// Numbers smaller than this (5 pt) are not legible on paper; larger than the maximum (10 pt)
// they add nothing.
inline constexpr double kMinNumberEmMm = 5 * 25.4 / 72;
inline constexpr double kMaxNumberEmMm = 10 * 25.4 / 72;
// Room kept between the number and the cross, and inside the hole's outline.
inline constexpr double kNumberClearanceMm = 0.4;

// The em of the hole numbers, set under the cross and centred on it, so that a number of
// `digits` digits stays inside the hole; nothing when the hole is too small to carry one
// legibly.
std::optional<double> holeNumberEmMm(double holeDiameterMm, double crossHalfMm, int digits,
                                     DigitShape shape);

} // namespace cercles::drilling
