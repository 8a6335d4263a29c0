#include "drillprogram/pathimprovement.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <deque>

namespace cercles::drill {

namespace {

// Below this many points the whole path is one stretch, improved on the calling thread.
constexpr std::size_t kStretch = 16'384;
constexpr int kLongestSegment = 3; // the segments Or-opt moves

// The local search over positions [lo, hi) of the path. Moves touch only the points inside:
// the first and last positions stay put (their outside edges are another stretch's), except
// the path's own free end.
class Stretch {
public:
    Stretch(std::span<const TourPoint> points, const NeighbourLists& neighbours,
            std::vector<std::int32_t>& order, std::vector<std::int32_t>& position,
            const std::vector<std::int32_t>& owner, std::int32_t id, std::size_t lo, std::size_t hi,
            double epsilon)
        : points_(points), neighbours_(neighbours), order_(order), position_(position),
          owner_(owner), id_(id), lo_(static_cast<std::int64_t>(lo)),
          hi_(static_cast<std::int64_t>(hi)), epsilon_(epsilon)
    {
        const auto n = static_cast<std::int64_t>(order.size());
        freeEnd_ = hi_ == n;
        movableLo_ = std::max<std::int64_t>(lo_ + 1, 1);
        movableHi_ = freeEnd_ ? n - 1 : hi_ - 2;
    }

    void run()
    {
        std::vector<char> queued(static_cast<std::size_t>(hi_ - lo_), 1);
        std::deque<std::int32_t> queue;
        for (std::int64_t p = lo_; p < hi_; ++p)
            queue.push_back(order_[static_cast<std::size_t>(p)]);
        const auto enqueue = [&](std::int32_t point) {
            const auto slot = static_cast<std::size_t>(rank(point));
            if (!queued[slot]) {
                queued[slot] = 1;
                queue.push_back(point);
            }
        };
        while (!queue.empty()) {
            const std::int32_t a = queue.front();
            queue.pop_front();
            queued[static_cast<std::size_t>(rank(a))] = 0;
            touched_.clear();
            if (twoOpt(a) || orOpt(a)) {
                for (const std::int32_t t : touched_)
                    enqueue(t);
                enqueue(a);
            }
        }
    }

private:
    // A point of this stretch's index among the stretch's points, for the queue's flags.
    std::int64_t rank(std::int32_t point) const { return at(point) - lo_; }
    std::int64_t at(std::int32_t point) const { return position_[static_cast<std::size_t>(point)]; }
    std::int32_t pointAt(std::int64_t p) const { return order_[static_cast<std::size_t>(p)]; }
    bool mine(std::int32_t point) const { return owner_[static_cast<std::size_t>(point)] == id_; }
    bool hasEdge(std::int64_t p) const { return p >= lo_ && p + 1 < hi_; } // (p, p + 1)
    bool movable(std::int64_t from, std::int64_t to) const
    {
        return from >= movableLo_ && to <= movableHi_;
    }
    double d(std::int32_t a, std::int32_t b) const
    {
        return distance(points_[static_cast<std::size_t>(a)], points_[static_cast<std::size_t>(b)]);
    }
    void note(std::int64_t p)
    {
        if (p >= lo_ && p < hi_)
            touched_.push_back(pointAt(p));
    }
    void reverse(std::int64_t from, std::int64_t to)
    {
        std::reverse(order_.begin() + from, order_.begin() + to + 1);
        renumber(from, to);
        note(from - 1);
        note(from);
        note(to);
        note(to + 1);
    }
    void renumber(std::int64_t from, std::int64_t to)
    {
        for (std::int64_t p = from; p <= to; ++p)
            position_[static_cast<std::size_t>(pointAt(p))] = static_cast<std::int32_t>(p);
    }

    // Replaces two edges by two shorter ones, one of them joining `a` to a near neighbour:
    // the edge from `a` to its successor, then the one to its predecessor.
    bool twoOpt(std::int32_t a) { return twoOpt(a, 1) || twoOpt(a, -1); }

    // The edge from `a` (at i) to the point at i + step, cut with the edge from a neighbour
    // c (at j) to the point at j + step; joining a to c and the two others reverses what lies
    // between.
    bool twoOpt(std::int32_t a, std::int64_t step)
    {
        const std::int64_t i = at(a);
        if (!hasEdge(step > 0 ? i : i - 1))
            return false;
        const std::int32_t b = pointAt(i + step);
        const double current = d(a, b);
        for (const std::int32_t c : neighbours_.of(static_cast<std::size_t>(a))) {
            const double joined = d(a, c);
            if (joined >= current - epsilon_)
                break;
            if (!mine(c))
                continue;
            const std::int64_t j = at(c);
            if (j + step == i)
                continue; // already joined to a
            const bool beyondB = (j - i) * step > 0;
            const std::int64_t from = beyondB ? std::min(i + step, j) : std::min(i, j + step);
            const std::int64_t to = beyondB ? std::max(i + step, j) : std::max(i, j + step);
            if (!movable(from, to))
                continue;
            if (step > 0 && freeEnd_ && j == hi_ - 1) { // c is the free end: a then c, backwards
                reverse(from, to);
                return true;
            }
            if (!hasEdge(step > 0 ? j : j - 1))
                continue;
            const std::int32_t cNext = pointAt(j + step);
            if (current + d(c, cNext) - joined - d(b, cNext) > epsilon_) {
                reverse(from, to);
                return true;
            }
        }
        return false;
    }

    // Moves a segment of one to three points that starts at `a` between two other
    // neighbouring points, either way round, when that shortens the path.
    bool orOpt(std::int32_t a)
    {
        const std::int64_t s = at(a);
        if (!hasEdge(s - 1))
            return false;
        const std::int32_t before = pointAt(s - 1);
        for (int length = 1; length <= kLongestSegment; ++length) {
            const std::int64_t e = s + length - 1;
            if (!movable(s, e))
                return false;
            const bool last = freeEnd_ && e == hi_ - 1;
            if (!last && !hasEdge(e))
                return false;
            const std::int32_t first = a;
            const std::int32_t end = pointAt(e);
            const double removed =
                last ? d(before, first)
                     : d(before, first) + d(end, pointAt(e + 1)) - d(before, pointAt(e + 1));
            if (removed <= epsilon_)
                continue;
            for (const std::int32_t tip : {first, end}) {
                for (const std::int32_t c : neighbours_.of(static_cast<std::size_t>(tip))) {
                    if (d(tip, c) >= removed)
                        break;
                    if (!mine(c))
                        continue;
                    const std::int64_t j = at(c);
                    if (j >= s && j <= e)
                        continue;
                    for (const std::int64_t q : {j - 1, j}) { // the edge (q, q + 1) to cut
                        if (tryInsert(s, e, q, removed))
                            return true;
                    }
                }
            }
        }
        return false;
    }

    bool tryInsert(std::int64_t s, std::int64_t e, std::int64_t q, double removed)
    {
        const bool afterEnd = freeEnd_ && q == hi_ - 1;
        if (q + 1 >= s && q <= e)
            return false; // an edge of the segment or beside it
        if (!afterEnd && !hasEdge(q))
            return false;
        const std::int64_t from = q < s ? q + 1 : s;
        const std::int64_t to = q < s ? e : q;
        if (!movable(from, to))
            return false;
        const std::int32_t u = pointAt(q);
        const std::int32_t first = pointAt(s);
        const std::int32_t end = pointAt(e);
        double added = 0;
        bool flipped = false;
        if (afterEnd) {
            flipped = d(u, end) < d(u, first);
            added = flipped ? d(u, end) : d(u, first);
        } else {
            const std::int32_t v = pointAt(q + 1);
            const double straight = d(u, first) + d(end, v);
            const double turned = d(u, end) + d(first, v);
            flipped = turned < straight;
            added = (flipped ? turned : straight) - d(u, v);
        }
        if (removed - added <= epsilon_)
            return false;
        const auto length = e - s + 1;
        auto begin = order_.begin();
        std::int64_t placed = 0;
        if (q < s) {
            std::rotate(begin + q + 1, begin + s, begin + e + 1);
            placed = q + 1;
        } else {
            std::rotate(begin + s, begin + e + 1, begin + q + 1);
            placed = q - length + 1;
        }
        if (flipped)
            std::reverse(begin + placed, begin + placed + length);
        renumber(from, to);
        note(from - 1);
        note(from);
        note(placed - 1);
        note(placed);
        note(placed + length - 1);
        note(placed + length);
        note(to);
        note(to + 1);
        return true;
    }

    std::span<const TourPoint> points_;
    const NeighbourLists& neighbours_;
    std::vector<std::int32_t>& order_;
    std::vector<std::int32_t>& position_;
    const std::vector<std::int32_t>& owner_;
    std::int32_t id_;
    std::int64_t lo_;
    std::int64_t hi_;
    double epsilon_;
    bool freeEnd_ = false;
    std::int64_t movableLo_ = 0;
    std::int64_t movableHi_ = 0;
    std::vector<std::int32_t> touched_;
};

// Improves the stretches that start at `offset` and every kStretch positions after it.
void improveStretches(std::span<const TourPoint> points, const NeighbourLists& neighbours,
                      std::vector<std::int32_t>& order, std::vector<std::int32_t>& position,
                      std::vector<std::int32_t>& owner, std::size_t offset, double epsilon)
{
    const std::size_t n = order.size();
    std::vector<std::size_t> starts{0};
    for (std::size_t start = offset; start < n; start += kStretch) {
        if (start > 0)
            starts.push_back(start);
    }
    starts.push_back(n);
    for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
        for (std::size_t p = starts[s]; p < starts[s + 1]; ++p)
            owner[static_cast<std::size_t>(order[p])] = static_cast<std::int32_t>(s);
    }
    tbb::parallel_for(std::size_t{0}, starts.size() - 1, [&](std::size_t s) {
        Stretch(points, neighbours, order, position, owner, static_cast<std::int32_t>(s), starts[s],
                starts[s + 1], epsilon)
            .run();
    });
}

} // namespace

void improvePath(std::span<const TourPoint> points, const NeighbourLists& neighbours,
                 std::vector<std::int32_t>& order)
{
    const std::size_t n = order.size();
    if (n < 3)
        return;
    // Gains below this are rounding, not shortening, and would let the search cycle.
    const double epsilon = std::max(neighbours.typicalSpacing(), 1e-300) * 1e-9;
    std::vector<std::int32_t> position(points.size());
    for (std::size_t p = 0; p < n; ++p)
        position[static_cast<std::size_t>(order[p])] = static_cast<std::int32_t>(p);
    std::vector<std::int32_t> owner(points.size());
    if (n <= kStretch) {
        improveStretches(points, neighbours, order, position, owner, n, epsilon);
        return;
    }
    improveStretches(points, neighbours, order, position, owner, kStretch, epsilon);
    improveStretches(points, neighbours, order, position, owner, kStretch / 2, epsilon);
}

} // namespace cercles::drill
