#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cercles::testing {

// Whether every hole centre lies within (D - d) / 2 of the plate centre and any two are at
// least d + e apart, both within a billionth of d + e (and at least 1e-9). Written here rather than taken from the packing
// library, so that it checks the library. Sorted by X, each hole is compared with those less
// than a pitch to its right. `holes` holds anything with an x and a y. A NaN or an infinity,
// in a centre or a length, never fits: every comparison with a NaN is false, which would let
// it through, and it would break the sort.
template <typename Holes>
bool holesFit(double D, double d, double e, const Holes& holes)
{
    if (!std::isfinite(D) || !std::isfinite(d) || !std::isfinite(e))
        return false;
    const double tolerance = 1e-9 * std::max(1.0, std::abs(d + e));
    const double limit = (D - d) / 2 + tolerance;
    const double pitch = d + e - tolerance;
    std::vector<std::pair<double, double>> sorted;
    for (const auto& hole : holes) {
        if (!std::isfinite(hole.x) || !std::isfinite(hole.y))
            return false;
        sorted.emplace_back(hole.x, hole.y);
    }
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto [x, y] = sorted[i];
        if (std::hypot(x, y) > limit)
            return false;
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].first - x < pitch; ++j)
            if (std::hypot(x - sorted[j].first, y - sorted[j].second) < pitch)
                return false;
    }
    return true;
}

// A real plate's features for holesFit: the margin M, the opening's diameter DI (0: none) and
// the fixing holes' centres and diameter DF.
struct PlateFeaturesToCheck {
    double margin = 0;
    double opening = 0;
    std::vector<std::pair<double, double>> fixings;
    double fixingDiameter = 0;
};

// holesFit on the disc of D - 2M, and every centre at least DI / 2 + M + d / 2 from the plate
// centre (with an opening) and DF / 2 + M + d / 2 from each fixing hole's, within the same
// tolerance.
template <typename Holes>
bool holesFit(double D, double d, double e, const PlateFeaturesToCheck& features,
              const Holes& holes)
{
    const double tolerance = 1e-9 * std::max(1.0, std::abs(d + e));
    for (const auto& hole : holes) {
        const double r = std::hypot(hole.x, hole.y);
        if (features.opening > 0 && r < features.opening / 2 + features.margin + d / 2 - tolerance)
            return false;
        for (const auto& [fx, fy] : features.fixings)
            if (std::hypot(hole.x - fx, hole.y - fy) <
                features.fixingDiameter / 2 + features.margin + d / 2 - tolerance)
                return false;
    }
    return holesFit(D - 2 * features.margin, d, e, holes);
}

} // namespace cercles::testing
