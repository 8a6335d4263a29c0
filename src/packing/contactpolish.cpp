#include "packing/contactpolish.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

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
constexpr std::size_t kRim = std::numeric_limits<std::size_t>::max();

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
        : contacts_(contacts), spacing_(spacing), column_(xy.size() / 2, -1)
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
        gaps_.resize(static_cast<long>(contacts.size()));
    }

    // The largest gap left; infinite when a contact has no direction.
    double evaluate()
    {
        jacobian_.setZero();
        for (long e = 0; e < gaps_.size(); ++e) {
            const Contact& contact = contacts_[static_cast<std::size_t>(e)];
            const long ci = column_[contact.i];
            if (contact.j == kRim) {
                const double length = std::hypot(z_[ci], z_[ci + 1]);
                gaps_[e] = z_[limitColumn_] - length;
                jacobian_(e, ci) = -z_[ci] / length;
                jacobian_(e, ci + 1) = -z_[ci + 1] / length;
                jacobian_(e, limitColumn_) = 1;
            } else {
                const long cj = column_[contact.j];
                const double dx = z_[ci] - z_[cj];
                const double dy = z_[ci + 1] - z_[cj + 1];
                const double length = std::hypot(dx, dy);
                gaps_[e] = length - spacing_;
                jacobian_(e, ci) = dx / length;
                jacobian_(e, ci + 1) = dy / length;
                jacobian_(e, cj) = -dx / length;
                jacobian_(e, cj + 1) = -dy / length;
            }
        }
        return gaps_.allFinite() && jacobian_.allFinite() ? gaps_.lpNorm<Eigen::Infinity>()
                                                          : std::numeric_limits<double>::infinity();
    }

    // Gauss-Newton until every contact is exact, or as near as it comes. The least-norm step
    // leaves alone what no contact constrains: the turn, a circle free to roll on another.
    bool solve()
    {
        double error = evaluate();
        // The rounding of coordinates of the order of the limit: no step does better.
        const double reached =
            8 * std::numeric_limits<double>::epsilon() * std::max(1.0, z_[limitColumn_]);
        Eigen::VectorXd best = z_;
        double bestError = error;
        for (int iteration = 0; iteration < kIterations && bestError > reached; ++iteration) {
            z_ += jacobian_.completeOrthogonalDecomposition().solve(-gaps_);
            error = evaluate();
            if (!(error < bestError))
                break;
            best = z_;
            bestError = error;
        }
        z_ = best;
        evaluate();
        return std::isfinite(bestError);
    }

    // The motion that keeps every contact (to first order) and shrinks the limit fastest,
    // scaled to shrink it by one, and the contacts' multipliers: the gradient of the limit
    // as nearly as their gradients' positive combination gives it. No motion when the
    // contacts hold the limit (empty).
    Eigen::VectorXd flex(Eigen::VectorXd& multipliers) const
    {
        Eigen::VectorXd limitGradient = Eigen::VectorXd::Zero(z_.size());
        limitGradient[limitColumn_] = 1;
        multipliers = jacobian_.transpose().completeOrthogonalDecomposition().solve(limitGradient);
        Eigen::VectorXd free = limitGradient - jacobian_.transpose() * multipliers;
        // A motion slower than this is the rounding of the solve.
        if (!(free[limitColumn_] > 1e-16))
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
    Eigen::MatrixXd jacobian_;
    Eigen::VectorXd gaps_;
};

// How far the layout may go along `flex` (a step in the system's unknowns that shrinks the
// limit by one) before a gap not yet a contact closes, and which gap; `kLongestStep` and no
// gap when none closes sooner.
double stepToNextContact(const ContactSystem& system, const Eigen::VectorXd& flex,
                         const std::vector<double>& xy, double limit,
                         const std::vector<Contact>& contacts, double spacing, Contact& blocking)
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
        if (closing > 0 && std::max(width, 0.0) < step * closing) {
            step = std::max(width, 0.0) / closing;
            blocking = gap;
        }
    }
    return step;
}

// From the contacts within `tolerance`, solved exactly, an active-set descent: along the
// flex the contacts leave until the next gap closes, that gap then a contact; a contact
// whose multiplier is negative (it holds the limit up by pulling) let go. Returns the
// smallest fitted layout met on the way.
FittedLayout descended(const FittedLayout& layout, double spacing, double tolerance)
{
    std::vector<double> xy = layout.xy;
    double limit = layout.centreLimit;
    std::vector<Contact> contacts = gapsWithin(xy, limit, spacing, tolerance);
    FittedLayout best = layout;
    const int steps = std::max(kLeastSteps, static_cast<int>(xy.size() / 2));
    int stalled = 0;
    for (int step = 0; step < steps && !contacts.empty() && stalled < kStalledSteps; ++step) {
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
        const double length = stepToNextContact(system, flex, xy, limit, contacts, spacing, blocking);
        system.move(length * flex);
        system.write(xy, limit);
        if (blocking.i != kRim)
            contacts.insert(std::lower_bound(contacts.begin(), contacts.end(), blocking), blocking);
    }
    return best;
}

} // namespace

FittedLayout polishedContacts(const FittedLayout& layout, double spacing)
{
    const std::size_t count = layout.xy.size() / 2;
    FittedLayout best = layout;
    if (count < 2 || count > kContactPolishUpTo || !std::isfinite(layout.centreLimit))
        return best;
    for (double tolerance : kTolerances) {
        FittedLayout polished = descended(layout, spacing, tolerance);
        if (polished.centreLimit < best.centreLimit)
            best = std::move(polished);
    }
    return best;
}

} // namespace cercles::packing
