/*
 * Finds the length of the shortest tree joining all points, by Borůvka's method. In each round
 * every component picks its shortest edge to another component, and the picked edges then merge
 * components until one is left. Short neighbour lists are tried first; a point whose list lies
 * wholly in its own component falls back on a grid search, bounded by the best edge its component
 * already has. Roots are copied at the start of a round, so all choices in it see the same
 * components.
 */
#include "euclideanmst.h"

#include "drillprogram/neighbourlists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace cercles::bench {

namespace {

using drill::TourPoint;

// A disjoint-set forest: a parent link leads towards the component's root, and a root is its own
// parent.
class Components {
public:
    explicit Components(std::size_t n) : parent_(n)
    {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    std::size_t find(std::size_t i)
    {
        while (parent_[i] != i) {
            // Points each visited entry at its grandparent, which shortens later searches. In the
            // chain 3, 2, 1, 0, find(3) links 3 to 1 and returns 0.
            parent_[i] = parent_[parent_[i]];
            i = parent_[i];
        }
        return i;
    }
    // False means that both were already in one component, and the caller then must not count the
    // edge.
    bool join(std::size_t a, std::size_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        parent_[std::max(a, b)] = std::min(a, b);
        return true;
    }

private:
    std::vector<std::size_t> parent_;
};

// Square cells of about one point each, for the searches the lists cannot answer.
class PointGrid {
public:
    // Needs at least one point, which euclideanMstLength ensures, and keeps a view of the points,
    // so they must outlive the grid.
    explicit PointGrid(std::span<const TourPoint> points) : points_(points)
    {
        double right = points[0].x, top = points[0].y;
        left_ = right;
        bottom_ = top;
        for (const TourPoint& p : points) {
            left_ = std::min(left_, p.x);
            bottom_ = std::min(bottom_, p.y);
            right = std::max(right, p.x);
            top = std::max(top, p.y);
        }
        // Points in a straight line along an axis have no extent the other way; the floor keeps
        // the area and the cell size above zero.
        const double width = std::max(right - left_, 1e-12),
                     height = std::max(top - bottom_, 1e-12);
        // The first term aims at one point per cell: 10,000 points on 100 by 100 give a cell of 1.
        // The second caps each side at about 4096 cells, which matters for thin layouts, where the
        // first would give tiny cells and a huge number of columns.
        cell_ = std::max(std::sqrt(width * height / static_cast<double>(points.size())),
                         std::max(width, height) / 4095);
        // The extra column takes the points on the right edge: width 100 with cell 1 puts them in
        // column 100, the 101st.
        columns_ = static_cast<std::int64_t>(width / cell_) + 1;
        rows_ = static_cast<std::int64_t>(height / cell_) + 1;
        cells_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (std::size_t i = 0; i < points.size(); ++i)
            cells_[cellOf(points[i])].push_back(static_cast<std::int32_t>(i));
    }

    // The nearest point whose component differs from `own`'s, if nearer than `bound`.
    template <class Component>
    std::pair<double, std::int64_t> nearestOutside(std::size_t own, Component component,
                                                   double bound) const
    {
        const TourPoint& p = points_[own];
        const auto c0 = static_cast<std::int64_t>((p.x - left_) / cell_);
        const auto r0 = static_cast<std::int64_t>((p.y - bottom_) / cell_);
        const std::size_t mine = component(own);
        // Starting from the bound means that just strictly nearer points count; if there is none,
        // the index returned is -1.
        double best = bound;
        std::int64_t found = -1;
        for (std::int64_t ring = 0; ring <= std::max(columns_, rows_); ++ring) {
            // A cell in this ring is at least `ring - 1` cells away, wherever the point sits in
            // its own. With cell 1 and best 1.5, rings 0 to 2 are searched and ring 3 ends the
            // search.
            if (static_cast<double>(ring - 1) * cell_ >= best)
                break;
            for (std::int64_t r = r0 - ring; r <= r0 + ring; ++r) {
                if (r < 0 || r >= rows_)
                    continue;
                const bool edge = r == r0 - ring || r == r0 + ring;
                // The ring's top and bottom rows are walked in full, the rows between just at
                // their two ends, so inner cells aren't searched again.
                for (std::int64_t c = c0 - ring; c <= c0 + ring;
                     c += edge || ring == 0 ? 1 : 2 * ring) {
                    if (c < 0 || c >= columns_)
                        continue;
                    for (const std::int32_t j :
                         cells_[static_cast<std::size_t>(r * columns_ + c)]) {
                        const double d = drill::distance(p, points_[static_cast<std::size_t>(j)]);
                        if (d < best && component(static_cast<std::size_t>(j)) != mine) {
                            best = d;
                            found = j;
                        }
                    }
                }
            }
        }
        return {best, found};
    }

private:
    std::size_t cellOf(const TourPoint& p) const
    {
        const auto c = static_cast<std::int64_t>((p.x - left_) / cell_);
        const auto r = static_cast<std::int64_t>((p.y - bottom_) / cell_);
        return static_cast<std::size_t>(r * columns_ + c);
    }

    std::span<const TourPoint> points_;
    double left_ = 0, bottom_ = 0, cell_ = 1;
    std::int64_t columns_ = 1, rows_ = 1;
    std::vector<std::vector<std::int32_t>> cells_;
};

} // namespace

// Fewer than two points have no edge, hence length 0.
double euclideanMstLength(std::span<const TourPoint> points)
{
    const std::size_t n = points.size();
    if (n < 2)
        return 0;
    constexpr int kListed = 12;
    const drill::NeighbourLists lists(points, kListed);
    const PointGrid grid(points);
    Components components(n);
    std::vector<std::size_t> root(n);
    const double infinity = std::numeric_limits<double>::infinity();
    double length = 0;
    std::size_t count = n;
    // Every component finds an edge to another, so a round at least halves their number: a million
    // points take at most 20 rounds.
    while (count > 1) {
        for (std::size_t i = 0; i < n; ++i)
            root[i] = components.find(i);
        // Each component's shortest outgoing edge, as (length, from, to).
        std::vector<double> bestLength(n, infinity);
        std::vector<std::int64_t> bestFrom(n, -1), bestTo(n, -1);
        std::vector<std::size_t> unanswered; // points whose whole list is in their component
        const auto offer = [&](std::size_t from, std::int64_t to, double d) {
            const std::size_t c = root[from];
            // The smaller index goes first, so an edge offered from either end compares as the
            // same pair.
            const auto a = static_cast<std::int64_t>(
                std::min<std::size_t>(from, static_cast<std::size_t>(to)));
            const auto b = static_cast<std::int64_t>(
                std::max<std::size_t>(from, static_cast<std::size_t>(to)));
            // Ties broken by the points' indices, so that the rounds never close a cycle.
            if (d < bestLength[c] ||
                (d == bestLength[c] &&
                 std::pair(a, b) < std::pair(std::min(bestFrom[c], bestTo[c]),
                                             std::max(bestFrom[c], bestTo[c])))) {
                bestLength[c] = d;
                bestFrom[c] = static_cast<std::int64_t>(from);
                bestTo[c] = to;
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            bool answered = false;
            // Stopping at the first point outside the component relies on the list running from
            // nearest to farthest.
            for (const std::int32_t j : lists.of(i)) {
                if (root[static_cast<std::size_t>(j)] != root[i]) {
                    offer(i, j, drill::distance(points[i], points[static_cast<std::size_t>(j)]));
                    answered = true;
                    break;
                }
            }
            if (!answered)
                unanswered.push_back(i);
        }
        // Left until all lists have been read, because by then a component often has a short edge
        // that rules out or narrows the search.
        for (const std::size_t i : unanswered) {
            const auto listed = lists.of(i);
            // An empty list rules nothing out, so its reach is 0 and the point is always searched.
            const double reach =
                listed.empty()
                    ? 0
                    : drill::distance(points[i], points[static_cast<std::size_t>(listed.back())]);
            // Nothing outside is nearer than the list's farthest point.
            if (reach > bestLength[root[i]])
                continue;
            // The search returns just what is strictly nearer than its bound. Raising the bound to
            // the next double lets an edge as long as the current best through, so that `offer`
            // can settle the tie; an infinite bound stays infinite.
            const auto [d, j] = grid.nearestOutside(
                i, [&](std::size_t p) { return root[p]; },
                std::nextafter(bestLength[root[i]], infinity));
            if (j >= 0)
                offer(i, j, d);
        }
        // Entries that aren't roots still hold -1 and are passed over. Two components may have
        // picked the same edge; the second join then returns false, so its length is added once.
        for (std::size_t c = 0; c < n; ++c) {
            if (bestFrom[c] >= 0 && components.join(static_cast<std::size_t>(bestFrom[c]),
                                                    static_cast<std::size_t>(bestTo[c]))) {
                length += bestLength[c];
                --count;
            }
        }
    }
    return length;
}

} // namespace cercles::bench
