/*
 * Finds the position of a triangular lattice that keeps the most points inside a plate's shape.
 * LatticeBand counts the lattice points for a given origin and rotation, and lists them once a
 * position is chosen. bestShapedLattice first ignores the obstacles and tries a finite list of
 * candidate origins, then, if there are obstacles, recounts that winner with them and samples
 * rotations and translations to beat it. An interruption ends the search early with the best
 * position so far and marks the result incomplete. The chosen points are returned in the plate's
 * frame, sorted outward.
 */
#include "packing/shapedlattice.h"

#include "packing/outwardorder.h"
#include "packing/triangularrows.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cercles::packing {

namespace {

// Rotations of the lattice sampled over its period of 60 degrees, and translations per side
// of the cell, when fixing holes break the disc's symmetry.
constexpr int kRotations = 12;
constexpr int kTranslationsPerSide = 16;

// Lattice points {(i a + j a / 2, j h)} counted in the band between the limits around a
// moving origin, the obstacles' points taken out. Points on a limit count: the counting
// limits are a quarter of the tolerance wider than the shape's.
class LatticeBand {
public:
    // A slightly negative outer limit is raised to 0 before widening, so outer_ is not negative
    // for a non-negative tolerance. An inner_ of 0 stands for no opening.
    LatticeBand(const PlateShape& shape, double pitch, double tolerance)
        : pitch_(pitch), rowHeight_(pitch * std::sqrt(3.0) / 2),
          outer_(std::max(shape.outerLimit, 0.0) + tolerance / 4),
          inner_(shape.innerLimit ? *shape.innerLimit - tolerance / 4 : 0.0),
          obstacles_(shape.obstacles), slack_(tolerance / 4)
    {
    }

    // Turns the obstacles by -angle instead of turning the lattice, so the rows stay horizontal
    // and can be counted as spans. Must run before count or points: until then rotated_ is empty
    // and no obstacle is seen. Each call starts again from obstacles_, so errors do not
    // accumulate.
    void rotate(double angle)
    {
        rotated_.clear();
        const double c = std::cos(-angle);
        const double s = std::sin(-angle);
        for (const Obstacle& o : obstacles_)
            rotated_.push_back({{c * o.centre.x - s * o.centre.y, s * o.centre.x + c * o.centre.y},
                                o.clearance - slack_});
    }

    // Counts by subtraction: points in the closed outer disc, less those in the open inner disc,
    // less those an obstacle takes. The total is unsigned, so the inner disc must not reach past
    // the outer one; bestShapedLattice returns early for shapes where it would.
    std::size_t count(double cx, double cy) const
    {
        std::size_t total = 0;
        closedSpans(cx, cy, outer_, [&](long, long first, long last) {
            total += static_cast<std::size_t>(last - first + 1);
        });
        openSpans(cx, cy, 0, 0, inner_, [&](long, long first, long last) {
            total -= static_cast<std::size_t>(last - first + 1);
        });
        forEachBlocked(cx, cy, [&](long, long) { --total; });
        return total;
    }

    // Applies the same tests as count, point by point, then turns the kept points by +angle back
    // into the plate's frame. The angle must be the one last given to rotate, or the obstacles
    // tested are not where the points end up.
    std::vector<Centre> points(double cx, double cy, double angle) const
    {
        std::vector<Centre> kept;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        closedSpans(cx, cy, outer_, [&](long row, long first, long last) {
            for (long i = first; i <= last; ++i) {
                const Centre p = point(i, row, cx, cy);
                if (std::hypot(p.x, p.y) < inner_ || blocked(p))
                    continue;
                kept.push_back({c * p.x - s * p.y, s * p.x + c * p.y});
            }
        });
        return kept;
    }

    // Corners of the asymmetric unit, the crossings of the limits' circles drawn around
    // lattice points and their crossings with the unit's edges: with the band's symmetry, the
    // count is largest at one of them.
    std::vector<Centre> candidates(const std::function<bool()>& interrupted) const
    {
        // The unit is a triangle with corners at a lattice point, the midpoint between two
        // neighbours and the centroid of a lattice triangle. The centroid is its farthest corner
        // from the origin, at pitch / sqrt(3), which is why reach has that value: a circle whose
        // centre is nearer or farther than radius ± reach cannot touch the unit.
        const double corner = pitch_ / 2;
        const double top = pitch_ / (2 * std::sqrt(3.0));
        std::vector<Centre> found{{0, 0}, {corner, 0}, {corner, top}};
        const double reach = pitch_ / std::sqrt(3.0) + 1e-9 * pitch_;
        const double slack = 1e-12 * (pitch_ + outer_);
        auto inUnit = [&](const Centre& c) {
            return c.y >= -slack && c.x <= corner + slack && c.y <= c.x / std::sqrt(3.0) + slack;
        };
        struct Circle {
            Centre centre;
            double radius;
        };
        std::vector<Circle> circles;
        for (const double radius : {outer_, inner_}) {
            if (radius <= 0)
                continue;
            for (const Centre& p : pointsInRing(radius - reach, radius + reach))
                circles.push_back({p, radius});
        }
        const Centre unit[3] = {{0, 0}, {corner, 0}, {corner, top}};
        for (std::size_t a = 0; a < circles.size(); ++a) {
            // Polled every 8 circles because the pair loop below makes the work quadratic. The
            // corners and the crossings found so far are still returned.
            if (a % 8 == 0 && interrupted && interrupted())
                return found;
            for (int e = 0; e < 3; ++e)
                segmentCrossings(circles[a].centre, circles[a].radius, unit[e], unit[(e + 1) % 3],
                                 found);
            // Pairs mix outer and inner circles as well, since the best origin may lie where one
            // limit of each kind meets.
            for (std::size_t b = a + 1; b < circles.size(); ++b) {
                Centre crossing[2];
                const int n = circleCrossings(circles[a].centre, circles[a].radius,
                                              circles[b].centre, circles[b].radius, crossing);
                for (int k = 0; k < n; ++k)
                    if (inUnit(crossing[k]))
                        found.push_back(crossing[k]);
            }
        }
        return found;
    }

private:
    Centre point(long i, long row, double cx, double cy) const
    {
        return latticePoint(pitch_, rowHeight_, i, row, cx, cy);
    }

    // Strict, like openSpans: a point exactly at the clearance is free, so points and count agree.
    bool blocked(const Centre& p) const
    {
        for (const Obstacle& o : rotated_)
            if (std::hypot(p.x - o.centre.x, p.y - o.centre.y) < o.clearance)
                return true;
        return false;
    }

    // Lattice points at most `radius` from (cx, cy), row by row.
    template <typename Visit>
    void closedSpans(double cx, double cy, double radius, Visit visit) const
    {
        forEachClosedSpan(pitch_, rowHeight_, cx, cy, radius, visit);
    }

    // Lattice points less than `radius` from (cx + ox, cy + oy), row by row.
    template <typename Visit>
    void openSpans(double cx, double cy, double ox, double oy, double radius, Visit visit) const
    {
        if (radius <= 0)
            return;
        const double x0 = cx + ox;
        const double y0 = cy + oy;
        // floor + 1 and ceil - 1 leave out rows that only touch the circle: if y0 - radius is
        // exactly 2 row heights, the first row is 3, not 2.
        const long firstRow = static_cast<long>(std::floor((y0 - radius) / rowHeight_)) + 1;
        const long lastRow = static_cast<long>(std::ceil((y0 + radius) / rowHeight_)) - 1;
        for (long row = firstRow; row <= lastRow; ++row) {
            const double dy = static_cast<double>(row) * rowHeight_ - y0;
            const double squared = radius * radius - dy * dy;
            if (squared <= 0)
                continue;
            const double half = std::sqrt(squared);
            const double start = static_cast<double>(row) * pitch_ / 2;
            // The same strict rounding along the row. With pitch 2, radius 4 and x0 = 0 on row 0,
            // first is -2 + 1 = -1 and last is 2 - 1 = 1: the points at -2, 0 and 2 count, those
            // at -4 and 4 do not.
            const long first = static_cast<long>(std::floor((x0 - half - start) / pitch_)) + 1;
            const long last = static_cast<long>(std::ceil((x0 + half - start) / pitch_)) - 1;
            if (last >= first)
                visit(row, first, last);
        }
    }

    // Every lattice point in the band that an obstacle takes, once.
    template <typename Visit> void forEachBlocked(double cx, double cy, Visit visit) const
    {
        // Clearances may overlap even where the fixing holes do not, so a point can fall within
        // several. It is reported for the lowest-numbered obstacle holding it; otherwise count
        // would subtract it twice.
        for (std::size_t k = 0; k < rotated_.size(); ++k) {
            const Obstacle& o = rotated_[k];
            openSpans(cx, cy, o.centre.x, o.centre.y, o.clearance,
                      [&](long row, long first, long last) {
                          for (long i = first; i <= last; ++i) {
                              const Centre p = point(i, row, cx, cy);
                              const double r = std::hypot(p.x, p.y);
                              // Points outside the band are not in count's total by now, so they
                              // must not be subtracted again.
                              if (r > outer_ || r < inner_)
                                  continue;
                              bool earlier = false;
                              for (std::size_t j = 0; j < k && !earlier; ++j)
                                  earlier = std::hypot(p.x - rotated_[j].centre.x,
                                                       p.y - rotated_[j].centre.y) <
                                            rotated_[j].clearance;
                              if (!earlier)
                                  visit(row, i);
                          }
                      });
        }
    }

    // Lattice points around an origin at a lattice point, both ends of the ring included. A
    // negative inner radius keeps the whole disc, and a negative outer one gives nothing.
    std::vector<Centre> pointsInRing(double inner, double outer) const
    {
        std::vector<Centre> ring;
        if (outer < 0)
            return ring;
        const long lastRow = static_cast<long>(std::floor(outer / rowHeight_));
        for (long row = -lastRow; row <= lastRow; ++row) {
            const double y = static_cast<double>(row) * rowHeight_;
            const double start = static_cast<double>(row) * pitch_ / 2;
            const double half = std::sqrt(std::max(0.0, outer * outer - y * y));
            const long first = static_cast<long>(std::ceil((-half - start) / pitch_));
            const long last = static_cast<long>(std::floor((half - start) / pitch_));
            for (long i = first; i <= last; ++i) {
                const Centre p = point(i, row, 0, 0);
                if (std::hypot(p.x, p.y) >= inner)
                    ring.push_back(p);
            }
        }
        return ring;
    }

    // Walks a along the line of centres to the common chord, then h to either side: two radii of 5
    // with centres 6 apart give a = 3 and h = 4. Concentric, separate or nested circles give 0;
    // tangent ones give the same point twice. The max absorbs rounding near tangency.
    static int circleCrossings(const Centre& p, double rp, const Centre& q, double rq,
                               Centre* out)
    {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double d2 = dx * dx + dy * dy;
        const double d = std::sqrt(d2);
        if (d == 0 || d > rp + rq || d < std::abs(rp - rq))
            return 0;
        const double a = (rp * rp - rq * rq + d2) / (2 * d);
        const double h = std::sqrt(std::max(0.0, rp * rp - a * a));
        const double mx = p.x + a * dx / d;
        const double my = p.y + a * dy / d;
        out[0] = {mx - h * dy / d, my + h * dx / d};
        out[1] = {mx + h * dy / d, my - h * dx / d};
        return 2;
    }

    // Solves |a + t (b - a) - c| = radius for t and keeps roots from 0 to 1, the part on the
    // segment. The ends must differ, since qa is a divisor.
    static void segmentCrossings(const Centre& c, double radius, const Centre& a, const Centre& b,
                                 std::vector<Centre>& found)
    {
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double fx = a.x - c.x;
        const double fy = a.y - c.y;
        const double qa = ex * ex + ey * ey;
        const double qb = 2 * (fx * ex + fy * ey);
        const double qc = fx * fx + fy * fy - radius * radius;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            return;
        for (const double sign : {-1.0, 1.0}) {
            const double t = (-qb + sign * std::sqrt(disc)) / (2 * qa);
            if (t >= 0 && t <= 1)
                found.push_back({a.x + t * ex, a.y + t * ey});
        }
    }

    double pitch_;
    double rowHeight_;
    double outer_;
    double inner_;
    std::vector<Obstacle> obstacles_;
    // Obstacles in the lattice's frame for the current rotation, their clearances already reduced
    // by slack_.
    std::vector<Obstacle> rotated_;
    double slack_;
};

} // namespace

LatticeResult bestShapedLattice(const PlateShape& shape, double pitch, double tolerance,
                                const std::function<bool()>& interrupted)
{
    LatticeResult result;
    // No centre fits. The margins match LatticeBand's: the limits are a quarter of the tolerance
    // wider on each side, so they cross once the inner exceeds the outer by half.
    if (shape.outerLimit + tolerance / 4 < 0 ||
        (shape.innerLimit && *shape.innerLimit > shape.outerLimit + tolerance / 2))
        return result;
    LatticeBand band(shape, pitch, tolerance);
    auto cutShort = [&] {
        if (interrupted && interrupted()) {
            result.complete = false;
            return true;
        }
        return false;
    };

    // The band alone first, exactly.
    band.rotate(0);
    PlateShape bare = shape;
    bare.obstacles.clear();
    LatticeBand bareBand(bare, pitch, tolerance);
    bareBand.rotate(0);
    Centre best{0, 0};
    double bestAngle = 0;
    std::size_t bestCount = 0;
    std::size_t examined = 0;
    std::vector<Centre> exact = bareBand.candidates(cutShort);
    for (const Centre& candidate : exact) {
        if (++examined % 64 == 0 && cutShort())
            break;
        const std::size_t count = bareBand.count(candidate.x, candidate.y);
        // Strictly greater, so the first of equal candidates wins.
        if (count > bestCount) {
            bestCount = count;
            best = candidate;
        }
    }
    if (!shape.obstacles.empty() && result.complete) {
        // The count so far ignored the obstacles, and no sample might reach it. It is replaced by
        // the true count at the same origin, with the band still at rotation 0.
        bestCount = band.count(best.x, best.y);
        const double rowHeight = pitch * std::sqrt(3.0) / 2;
        // Steps of 5 degrees, from 0 to 55, as 60 would repeat 0. Each tries 16 x 16 origins, 3072
        // counts in all, and interruption is checked between rotations.
        for (int k = 0; k < kRotations && !cutShort(); ++k) {
            const double angle = k * (std::numbers::pi / 3) / kRotations;
            band.rotate(angle);
            for (int u = 0; u < kTranslationsPerSide; ++u) {
                for (int v = 0; v < kTranslationsPerSide; ++v) {
                    const double fu = static_cast<double>(u) / kTranslationsPerSide;
                    const double fv = static_cast<double>(v) / kTranslationsPerSide;
                    // fu and fv run along the cell's two slanted sides, (pitch, 0) and (pitch / 2,
                    // rowHeight), stopping short of 1, where the lattice repeats.
                    const Centre t{fu * pitch + fv * pitch / 2, fv * rowHeight};
                    const std::size_t count = band.count(t.x, t.y);
                    if (count > bestCount) {
                        bestCount = count;
                        best = t;
                        bestAngle = angle;
                    }
                }
            }
        }
    }
    // The band is left at the last rotation sampled, so it is turned back to the winner's before
    // the points are listed.
    band.rotate(bestAngle);
    result.holes = band.points(best.x, best.y, bestAngle);
    sortOutward(result.holes);
    return result;
}

} // namespace cercles::packing
