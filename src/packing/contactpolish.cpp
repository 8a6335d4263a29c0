#include "packing/contactpolish.h"

#include "packing/sparseleastnorm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace cercles::packing {

namespace {

// A wide one takes for contacts gaps that open at the optimum, a narrow one misses contacts
// that close there: the descent below finds the latter, the former need the narrow one.
constexpr double kTolerances[] = {1e-4, 1e-6};
constexpr int kIterations = 12;
// Each step closes one more gap or opens one contact, so about as many as there are circles.
constexpr int kLeastSteps = 20;
// Letting go of a contact and meeting it again gains nothing: a few such steps end it.
constexpr int kStalledSteps = 6;
// Gaps wider than this cannot close in one step along a flex.
constexpr double kLongestStep = 0.05;
constexpr double kLongestMove = 0.05;
constexpr double kWatched = 4 * kLongestStep;
// The solve's rounding, relative to the limit: a gap of this size adds no more to it.
constexpr double kReached = 1e-13;
constexpr double kSlowGain = 0.25;
// In a large layout, the gaps that close within this factor of the nearest one all become
// contacts at once: one each step would take about as many steps as there are circles.
constexpr double kBatched = 2;
// What the regularised solve leaves of a flex that is not there.
constexpr double kRounding = 1e-13;
constexpr std::size_t kRim = std::numeric_limits<std::size_t>::max();
// Up to here each step takes one gap for a contact and every solve runs its iterations out:
// the steps are few and cheap. Beyond, the gaps that close together are taken at once and a
// solve that gains slowly ends.
constexpr std::size_t kOneContactAtATimeUpTo = 120;

struct Contact {
    std::size_t i;
    std::size_t j; // kRim: with the container

    bool operator==(const Contact&) const = default;
    bool operator<(const Contact& other) const
    {
        return i != other.i ? i < other.i : j < other.j;
    }
};

// Pairs less than `reach` - spacing apart and circles within `reach` of the limit, sorted.
std::vector<Contact> gapsWithin(const std::vector<double>& xy, double limit, double spacing,
                                double reach)
{
    const std::size_t count = xy.size() / 2;
    std::vector<Contact> contacts;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return xy[2 * a] < xy[2 * b]; });
    const double apart = spacing + reach;
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t i = order[a];
        for (std::size_t b = a + 1; b < count && xy[2 * order[b]] - xy[2 * i] < apart; ++b) {
            const std::size_t j = order[b];
            // hypot is no smaller than either side: most pairs in the strip end here.
            if (std::abs(xy[2 * j + 1] - xy[2 * i + 1]) >= apart)
                continue;
            if (std::hypot(xy[2 * j] - xy[2 * i], xy[2 * j + 1] - xy[2 * i + 1]) < apart)
                contacts.push_back({std::min(i, j), std::max(i, j)});
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A centre at the origin gives the rim no direction to push it.
        const double r = std::hypot(xy[2 * i], xy[2 * i + 1]);
        if (r > limit - reach && r > 0.5 * spacing)
            contacts.push_back({i, kRim});
    }
    // The same equations in the same order whatever the sort met first.
    std::sort(contacts.begin(), contacts.end());
    return contacts;
}

// The contacts as equations in the circles that touch something and the limit: each gap,
// |c_i - c_j| - spacing or limit - |c_i|, and its gradient, a row of `jacobian`.
class ContactSystem {
public:
    ContactSystem(const std::vector<double>& xy, double limit, const std::vector<Contact>& contacts,
                  double spacing)
        : contacts_(contacts), spacing_(spacing), column_(xy.size() / 2, -1),
          large_(xy.size() / 2 > kOneContactAtATimeUpTo)
    {
        long unknowns = 0;
        for (const Contact& contact : contacts) {
            for (std::size_t k : {contact.i, contact.j}) {
                if (k != kRim && column_[k] < 0) {
                    column_[k] = unknowns;
                    unknowns += 2;
                }
            }
        }
        limitColumn_ = unknowns++;
        z_.resize(unknowns);
        for (std::size_t k = 0; k < column_.size(); ++k) {
            if (column_[k] >= 0) {
                z_[column_[k]] = xy[2 * k];
                z_[column_[k] + 1] = xy[2 * k + 1];
            }
        }
        z_[limitColumn_] = limit;
        jacobian_.resize(static_cast<long>(contacts.size()), unknowns);
        entries_.reserve(5 * contacts.size());
        gaps_.resize(static_cast<long>(contacts.size()));
    }

    // The largest gap left; infinite when a contact has no direction.
    double evaluate()
    {
        entries_.clear();
        auto set = [&](long row, long col, double value) { entries_.emplace_back(row, col, value); };
        bool finite = true;
        for (long e = 0; e < gaps_.size(); ++e) {
            const Contact& contact = contacts_[static_cast<std::size_t>(e)];
            const long ci = column_[contact.i];
            if (contact.j == kRim) {
                const double length = std::hypot(z_[ci], z_[ci + 1]);
                gaps_[e] = z_[limitColumn_] - length;
                set(e, ci, -z_[ci] / length);
                set(e, ci + 1, -z_[ci + 1] / length);
                set(e, limitColumn_, 1);
                finite = finite && std::isfinite(z_[ci] / length) && std::isfinite(z_[ci + 1] / length);
            } else {
                const long cj = column_[contact.j];
                const double dx = z_[ci] - z_[cj];
                const double dy = z_[ci + 1] - z_[cj + 1];
                const double length = std::hypot(dx, dy);
                gaps_[e] = length - spacing_;
                set(e, ci, dx / length);
                set(e, ci + 1, dy / length);
                set(e, cj, -dx / length);
                set(e, cj + 1, -dy / length);
                finite = finite && std::isfinite(dx / length) && std::isfinite(dy / length);
            }
        }
        jacobian_.setFromTriplets(entries_.begin(), entries_.end());
        return gaps_.allFinite() && finite ? gaps_.lpNorm<Eigen::Infinity>()
                                           : std::numeric_limits<double>::infinity();
    }

    // Gauss-Newton until every contact is exact, or as near as it comes. The least-norm step
    // leaves alone what no contact constrains: the turn, a circle free to roll on another.
    bool solve()
    {
        double error = evaluate();
        // The solve's rounding: no step does better.
        const double reached = kReached * std::max(1.0, z_[limitColumn_]);
        Eigen::VectorXd best = z_;
        double bestError = error;
        for (int iteration = 0; iteration < kIterations && bestError > reached; ++iteration) {
            if (!refactor())
                break;
            z_ += leastNorm_.leastNorm(jacobian_, -gaps_);
            error = evaluate();
            if (!(error < bestError))
                break;
            // Contacts that cannot all hold at once converge slowly to their least squares,
            // each iteration another factor of a large layout for little.
            const bool slow = large_ && error > kSlowGain * bestError;
            best = z_;
            bestError = error;
            if (slow)
                break;
        }
        z_ = best;
        evaluate();
        return std::isfinite(bestError);
    }

    // The motion that keeps every contact (to first order) and shrinks the limit fastest,
    // scaled to shrink it by one, and the contacts' multipliers: the gradient of the limit
    // as nearly as their gradients' positive combination gives it. No motion when the
    // contacts hold the limit (empty).
    Eigen::VectorXd flex(Eigen::VectorXd& multipliers)
    {
        Eigen::VectorXd limitGradient = Eigen::VectorXd::Zero(z_.size());
        limitGradient[limitColumn_] = 1;
        // The last iteration's factor is of the layout before its step: a factor that far off
        // makes the refinement diverge.
        if ((factoredAt_.size() != z_.size() || factoredAt_ != z_) && !refactor()) {
            multipliers.resize(0);
            return {};
        }
        multipliers = leastNorm_.transposedLeastSquares(jacobian_, limitGradient);
        const Eigen::VectorXd free = limitGradient - jacobian_.transpose() * multipliers;
        // A motion slower than this is the rounding of the solve.
        if (!(free[limitColumn_] > kRounding))
            return {};
        return -free / free[limitColumn_];
    }

    double limit() const { return z_[limitColumn_]; }
    long column(std::size_t circle) const { return column_[circle]; }
    void move(const Eigen::VectorXd& step) { z_ += step; }

    // The unknowns back into the layout.
    void write(std::vector<double>& xy, double& limit) const
    {
        for (std::size_t k = 0; k < column_.size(); ++k) {
            if (column_[k] >= 0) {
                xy[2 * k] = z_[column_[k]];
                xy[2 * k + 1] = z_[column_[k] + 1];
            }
        }
        limit = z_[limitColumn_];
    }

private:
    std::vector<Contact> contacts_;
    double spacing_;
    std::vector<long> column_;
    long limitColumn_ = 0;
    Eigen::VectorXd z_;
    bool large_;
    SparseLeastNorm::Matrix jacobian_;
    std::vector<Eigen::Triplet<double>> entries_;
    SparseLeastNorm leastNorm_;
    Eigen::VectorXd factoredAt_;

    bool refactor()
    {
        factoredAt_ = z_;
        if (leastNorm_.factor(jacobian_))
            return true;
        factoredAt_.resize(0);
        return false;
    }
    Eigen::VectorXd gaps_;
};

// How far the layout may go along `flex` (a step in the system's unknowns that shrinks the
// limit by one) before a gap not yet a contact closes, and which gap; `kLongestStep` and no
// gap when none closes sooner.
double stepToNextContact(const ContactSystem& system, const Eigen::VectorXd& flex,
                         const std::vector<double>& xy, double limit,
                         const std::vector<Contact>& contacts, double spacing, Contact& blocking,
                         std::vector<Contact>* closed = nullptr)
{
    auto velocity = [&](std::size_t circle, int axis) {
        const long c = system.column(circle);
        return c < 0 ? 0.0 : flex[c + axis];
    };
    const std::vector<Contact> watched = gapsWithin(xy, limit, spacing, kWatched);
    // Along a flex that shrinks the limit slowly the circles move far: not beyond where the
    // contacts, taken as straight, still hold nearly.
    double step = std::min(kLongestStep, kLongestMove / flex.lpNorm<Eigen::Infinity>());
    blocking = {kRim, kRim};
    std::vector<std::pair<double, Contact>> candidates;
    for (const Contact& gap : watched) {
        if (std::binary_search(contacts.begin(), contacts.end(), gap))
            continue;
        double width = 0;
        double closing = 0;
        if (gap.j == kRim) {
            const double x = xy[2 * gap.i];
            const double y = xy[2 * gap.i + 1];
            const double r = std::hypot(x, y);
            width = limit - r;
            closing = 1 + (x * velocity(gap.i, 0) + y * velocity(gap.i, 1)) / r;
        } else {
            const double dx = xy[2 * gap.i] - xy[2 * gap.j];
            const double dy = xy[2 * gap.i + 1] - xy[2 * gap.j + 1];
            const double r = std::hypot(dx, dy);
            width = r - spacing;
            closing = -(dx * (velocity(gap.i, 0) - velocity(gap.j, 0)) +
                        dy * (velocity(gap.i, 1) - velocity(gap.j, 1))) / r;
        }
        // A gap the solve left closed is a contact whichever way the flex takes it: the
        // fitted layout is no smaller than its overlaps allow.
        if (closed && width < 0)
            candidates.push_back({0.0, gap});
        else if (closing > 0 && closed && width < kBatched * kLongestStep * closing)
            candidates.push_back({std::max(width, 0.0) / closing, gap});
        if (closing > 0 && std::max(width, 0.0) < step * closing) {
            step = std::max(width, 0.0) / closing;
            blocking = gap;
        }
    }
    if (closed) {
        for (const auto& [at, gap] : candidates)
            if (at <= kBatched * step)
                closed->push_back(gap);
    }
    return step;
}

// From the contacts within `tolerance`, solved exactly, an active-set descent: along the
// flex the contacts leave until the next gap closes, that gap then a contact; a contact
// whose multiplier is negative (it holds the limit up by pulling) let go. Returns the
// smallest fitted layout met on the way.
FittedLayout descended(const FittedLayout& layout, double spacing, double tolerance,
                       const std::function<bool()>& interrupted)
{
    std::vector<double> xy = layout.xy;
    double limit = layout.centreLimit;
    std::vector<Contact> contacts = gapsWithin(xy, limit, spacing, tolerance);
    FittedLayout best = layout;
    const std::size_t count = xy.size() / 2;
    const int steps = std::max(kLeastSteps, static_cast<int>(count));
    int stalled = 0;
    for (int step = 0; step < steps && !contacts.empty() && stalled < kStalledSteps; ++step) {
        if (interrupted && interrupted())
            break;
        ContactSystem system(xy, limit, contacts, spacing);
        if (!system.solve())
            break;
        system.write(xy, limit);
        FittedLayout reached = fitted(xy, spacing);
        ++stalled;
        if (reached.centreLimit < best.centreLimit) {
            best = std::move(reached);
            stalled = 0;
        }
        Eigen::VectorXd multipliers;
        const Eigen::VectorXd flex = system.flex(multipliers);
        if (flex.size() == 0) {
            // Held: done unless a contact pulls.
            Eigen::Index weakest = 0;
            const double least = multipliers.size() ? multipliers.minCoeff(&weakest) : 0.0;
            if (!(least < -1e-9 * std::max(1.0, multipliers.cwiseAbs().maxCoeff())))
                break;
            contacts.erase(contacts.begin() + weakest);
            continue;
        }
        Contact blocking;
        // In a large layout many gaps the solve left closed block the flex at once, and many
        // more close soon after: each one a step of its own would leave hundreds of steps.
        std::vector<Contact> closed;
        const double length = stepToNextContact(system, flex, xy, limit, contacts, spacing, blocking,
                                                count > kOneContactAtATimeUpTo ? &closed : nullptr);
        system.move(length * flex);
        system.write(xy, limit);
        if (count > kOneContactAtATimeUpTo) {
            // The blocking gap among them.
            for (const Contact& gap : closed)
                contacts.insert(std::lower_bound(contacts.begin(), contacts.end(), gap), gap);
        } else if (blocking.i != kRim) {
            contacts.insert(std::lower_bound(contacts.begin(), contacts.end(), blocking), blocking);
        }
    }
    return best;
}

} // namespace

FittedLayout polishedContacts(const FittedLayout& layout, double spacing,
                              const std::function<bool()>& interrupted)
{
    const std::size_t count = layout.xy.size() / 2;
    FittedLayout best = layout;
    if (count < 2 || !std::isfinite(layout.centreLimit))
        return best;
    for (double tolerance : kTolerances) {
        FittedLayout polished = descended(layout, spacing, tolerance, interrupted);
        if (polished.centreLimit < best.centreLimit)
            best = std::move(polished);
    }
    return best;
}

} // namespace cercles::packing
