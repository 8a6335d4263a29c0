#include "packing/packing.h"
#include "packing/outwardorder.h"
#include "packing/platescale.h"
#include "packing/triangularrows.h"
#include "packing/shapedlattice.h"

#include "engine/error.h"
#include "packing/packingmessages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cercles::packing {

namespace {

// The lattice {(i a + j a / 2, j h)}, h = a sqrt(3) / 2, and the disc of radius `radius`
// whose centre is moved over the lattice's asymmetric unit: the triangle of a lattice point
// (0, 0), the middle of an edge (a / 2, 0) and the centre of a cell (a / 2, a / (2 sqrt 3)).
class LatticeDisc {
public:
    LatticeDisc(double pitch, double radius, double tolerance)
        : pitch_(pitch), rowHeight_(pitch * std::sqrt(3.0) / 2), radius_(radius),
          // Points within a quarter of the tolerance count: the rest of it is left for the
          // rounding of the exported coordinates.
          countRadius_(radius + tolerance / 4)
    {
    }

    // Lattice points within the counting radius of (cx, cy), row by row.
    std::size_t countAround(double cx, double cy) const
    {
        std::size_t count = 0;
        forEachRowSpan(cx, cy, [&](long, long first, long last) {
            count += static_cast<std::size_t>(last - first + 1);
        });
        return count;
    }

    std::vector<Centre> pointsAround(double cx, double cy) const
    {
        std::vector<Centre> points;
        forEachRowSpan(cx, cy, [&](long row, long first, long last) {
            for (long i = first; i <= last; ++i)
                points.push_back(point(i, row, cx, cy));
        });
        return points;
    }

    // Corners of the asymmetric unit and the crossings, inside it, of two circles of the
    // radius drawn around lattice points: the count is largest at one of them.
    // Asks `interrupted` every few thousand pairs; what was found until then is returned.
    std::vector<Centre> candidates(const std::function<bool()>& interrupted) const
    {
        const double unitCorner = pitch_ / 2;
        const double unitTop = pitch_ / (2 * std::sqrt(3.0));
        std::vector<Centre> found{{0, 0}, {unitCorner, 0}, {unitCorner, unitTop}};
        if (radius_ <= 0)
            return found;

        // A circle through the unit has its centre within the unit's reach of the origin.
        const double reach = pitch_ / std::sqrt(3.0) + 1e-9 * pitch_;
        const std::vector<Centre> ring = pointsInRing(radius_ - reach, radius_ + reach);
        const double slack = 1e-12 * (pitch_ + radius_);
        const double maxApart = 4 * radius_ * radius_;
        for (std::size_t p = 0; p < ring.size(); ++p) {
            if (p % 8 == 0 && interrupted && interrupted())
                return found;
            for (std::size_t q = p + 1; q < ring.size(); ++q) {
                const double dx = ring[q].x - ring[p].x;
                const double dy = ring[q].y - ring[p].y;
                const double apart = dx * dx + dy * dy;
                if (apart > maxApart)
                    continue;
                const double along = std::sqrt(std::max(0.0, radius_ * radius_ / apart - 0.25));
                const double mx = (ring[p].x + ring[q].x) / 2;
                const double my = (ring[p].y + ring[q].y) / 2;
                for (const double side : {1.0, -1.0}) {
                    const Centre crossing{mx - side * along * dy, my + side * along * dx};
                    if (crossing.y >= -slack && crossing.x <= unitCorner + slack &&
                        crossing.y <= crossing.x / std::sqrt(3.0) + slack)
                        found.push_back(crossing);
                }
            }
        }
        return found;
    }

private:
    Centre point(long i, long row, double cx, double cy) const
    {
        return latticePoint(pitch_, rowHeight_, i, row, cx, cy);
    }

    template <typename Visit> void forEachRowSpan(double cx, double cy, Visit visit) const
    {
        forEachClosedSpan(pitch_, rowHeight_, cx, cy, countRadius_, visit);
    }

    // Lattice points whose distance to the origin lies in [inner, outer].
    std::vector<Centre> pointsInRing(double inner, double outer) const
    {
        std::vector<Centre> ring;
        const long lastRow = static_cast<long>(std::floor(outer / rowHeight_));
        for (long row = -lastRow; row <= lastRow; ++row) {
            const double y = static_cast<double>(row) * rowHeight_;
            const double start = static_cast<double>(row) * pitch_ / 2;
            const double outerHalf = std::sqrt(std::max(0.0, outer * outer - y * y));
            const double innerHalf =
                inner > std::abs(y) ? std::sqrt(inner * inner - y * y) : -1.0;
            const long first = static_cast<long>(std::ceil((-outerHalf - start) / pitch_));
            const long last = static_cast<long>(std::floor((outerHalf - start) / pitch_));
            for (long i = first; i <= last; ++i) {
                const Centre p = point(i, row, 0, 0);
                if (std::abs(p.x) < innerHalf) {
                    // Jump over the inner disc in one step.
                    i = std::max(i, static_cast<long>(std::floor((innerHalf - start) / pitch_)));
                    continue;
                }
                ring.push_back(p);
            }
        }
        return ring;
    }

    double pitch_;
    double rowHeight_;
    double radius_;
    double countRadius_;
};

} // namespace

LatticeResult bestLattice(const Plate& plate, const std::function<bool()>& interrupted)
{
    const PlateScale scale = plateScale(plate);
    const double pitch = 2 * scale.halfPitch;
    const PlateShape shape = plateShape(plate);
    // With a margin alone, the disc of D - 2M.
    const double radius = shape.outerLimit;
    if (radius + scale.tolerance / 4 < 0)
        return {};
    const double rowHeight = pitch * std::sqrt(3.0) / 2;
    const double reach = std::max(radius, 0.0) + pitch;
    if (3.15 * reach * reach / (pitch * rowHeight) > kMaxHoles)
        throw Error(std::string(messages::kLatticeTooManyHoles));
    if (shape.innerLimit || !shape.obstacles.empty())
        return bestShapedLattice(shape, pitch, scale.tolerance, interrupted);

    const LatticeDisc disc(pitch, std::max(radius, 0.0), scale.tolerance);
    Centre best{0, 0};
    std::size_t bestCount = 0;
    LatticeResult result;
    // Each count walks every row: on the largest plates one takes a few microseconds.
    std::size_t examined = 0;
    auto cutShort = [&] {
        if (interrupted && interrupted()) {
            result.complete = false;
            return true;
        }
        return false;
    };
    for (const Centre& candidate : disc.candidates(cutShort)) {
        if (++examined % 64 == 0 && cutShort())
            break;
        const std::size_t count = disc.countAround(candidate.x, candidate.y);
        if (count > bestCount) {
            bestCount = count;
            best = candidate;
        }
    }
    result.holes = disc.pointsAround(best.x, best.y);
    sortOutward(result.holes);
    return result;
}

std::vector<Centre> bestLattice(const Plate& plate)
{
    return bestLattice(plate, {}).holes;
}

} // namespace cercles::packing
