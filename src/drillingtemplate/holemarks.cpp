#include "holemarks.h"

#include <algorithm>
#include <cmath>

namespace cercles::drilling {

double crossHalfLengthMm(double holeDiameterMm, double pitchMm)
{
    const double wanted = std::clamp(0.2 * holeDiameterMm, 1.0, 2.5);
    return std::min(wanted, std::max(holeDiameterMm / 2, 0.45 * pitchMm));
}

std::optional<double> holeNumberEmMm(double holeDiameterMm, double crossHalfMm, int digits,
                                     DigitShape shape)
{
    // The number's box, centred under the cross, must keep its lower corners within the
    // outline: (a em)^2 + (b + h em)^2 <= R^2.
    const double reach = holeDiameterMm / 2 - kNumberClearanceMm;
    const double below = crossHalfMm + kNumberClearanceMm;
    const double a = digits * shape.advancePerEm / 2;
    const double h = shape.heightPerEm;
    if (!(reach > below) || digits < 1)
        return std::nullopt;
    const double quadratic = a * a + h * h;
    const double discriminant =
        below * below * h * h - quadratic * (below * below - reach * reach);
    const double em = (-below * h + std::sqrt(discriminant)) / quadratic;
    if (!(em >= kMinNumberEmMm))
        return std::nullopt;
    return std::min(em, kMaxNumberEmMm);
}

} // namespace cercles::drilling
