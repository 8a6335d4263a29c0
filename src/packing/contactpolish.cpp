#include "packing/contactpolish.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace cercles::packing {

namespace {

// From gaps a little wider than the error of a quick settle to those of a thorough one.
constexpr double kTolerances[] = {1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
constexpr int kIterations = 12;
constexpr int kPasses = 8;
constexpr std::size_t kRim = std::numeric_limits<std::size_t>::max();

struct Contact {
    std::size_t i;
    std::size_t j; // kRim: with the container
};

std::vector<Contact> nearContacts(const std::vector<double>& xy, double limit, double spacing,
                                  double tolerance)
{
    const std::size_t count = xy.size() / 2;
    std::vector<Contact> contacts;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return xy[2 * a] < xy[2 * b]; });
    const double reach = spacing + tolerance;
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t i = order[a];
        for (std::size_t b = a + 1; b < count && xy[2 * order[b]] - xy[2 * i] < reach; ++b) {
            const std::size_t j = order[b];
            if (std::hypot(xy[2 * j] - xy[2 * i], xy[2 * j + 1] - xy[2 * i + 1]) < reach)
                contacts.push_back({std::min(i, j), std::max(i, j)});
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A centre at the origin gives the rim no direction to push it.
        const double r = std::hypot(xy[2 * i], xy[2 * i + 1]);
        if (r > limit - tolerance && r > 0.5 * spacing)
            contacts.push_back({i, kRim});
    }
    // The same equations in the same order whatever the sort met first.
    std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
        return a.i != b.i ? a.i < b.i : a.j < b.j;
    });
    return contacts;
}

// Every contact exact: Gauss-Newton on |c_i - c_j| = spacing and |c_i| = limit, the circles
// that touch something and the limit its unknowns. Returns the layout whose equations came
// nearest to holding, in place.
void solveContacts(std::vector<double>& xy, double& limit, const std::vector<Contact>& contacts,
                   double spacing)
{
    const std::size_t count = xy.size() / 2;
    std::vector<long> column(count, -1);
    long unknowns = 0;
    for (const Contact& contact : contacts) {
        for (std::size_t k : {contact.i, contact.j}) {
            if (k != kRim && column[k] < 0) {
                column[k] = unknowns;
                unknowns += 2;
            }
        }
    }
    const long limitColumn = unknowns++;
    const long equations = static_cast<long>(contacts.size());
    Eigen::VectorXd z(unknowns);
    for (std::size_t k = 0; k < count; ++k) {
        if (column[k] >= 0) {
            z[column[k]] = xy[2 * k];
            z[column[k] + 1] = xy[2 * k + 1];
        }
    }
    z[limitColumn] = limit;

    Eigen::MatrixXd jacobian(equations, unknowns);
    Eigen::VectorXd residual(equations);
    auto evaluate = [&](const Eigen::VectorXd& at) {
        jacobian.setZero();
        for (long e = 0; e < equations; ++e) {
            const Contact& contact = contacts[static_cast<std::size_t>(e)];
            const long ci = column[contact.i];
            if (contact.j == kRim) {
                const double length = std::hypot(at[ci], at[ci + 1]);
                residual[e] = length - at[limitColumn];
                jacobian(e, ci) = at[ci] / length;
                jacobian(e, ci + 1) = at[ci + 1] / length;
                jacobian(e, limitColumn) = -1;
            } else {
                const long cj = column[contact.j];
                const double dx = at[ci] - at[cj];
                const double dy = at[ci + 1] - at[cj + 1];
                const double length = std::hypot(dx, dy);
                residual[e] = length - spacing;
                jacobian(e, ci) = dx / length;
                jacobian(e, ci + 1) = dy / length;
                jacobian(e, cj) = -dx / length;
                jacobian(e, cj + 1) = -dy / length;
            }
        }
        return residual.allFinite() ? residual.lpNorm<Eigen::Infinity>()
                                    : std::numeric_limits<double>::infinity();
    };

    Eigen::VectorXd best = z;
    double bestError = evaluate(z);
    // The rounding of coordinates of the order of the limit: no step does better.
    const double reached = 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, limit);
    for (int iteration = 0; iteration < kIterations && bestError > reached; ++iteration) {
        // The least-norm step: the directions no contact constrains (the turn, a circle free
        // to roll along its neighbour) are left as they are.
        const Eigen::VectorXd step = jacobian.completeOrthogonalDecomposition().solve(-residual);
        z += step;
        const double error = evaluate(z);
        if (!(error < bestError))
            break;
        best = z;
        bestError = error;
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (column[k] >= 0) {
            xy[2 * k] = best[column[k]];
            xy[2 * k + 1] = best[column[k] + 1];
        }
    }
    limit = best[limitColumn];
}

} // namespace

FittedLayout polishedContacts(const FittedLayout& layout, double spacing)
{
    const std::size_t count = layout.xy.size() / 2;
    FittedLayout best = layout;
    if (count < 2 || count > kContactPolishUpTo || !std::isfinite(layout.centreLimit))
        return best;
    // Each pass starts from the last one's answer, whose near-contacts are nearer the
    // optimum's: a few passes find the contacts a layout far from it does not show.
    for (int pass = 0; pass < kPasses; ++pass) {
        const FittedLayout from = best;
        std::vector<Contact> tried;
        for (double tolerance : kTolerances) {
            const std::vector<Contact> contacts =
                nearContacts(from.xy, from.centreLimit, spacing, tolerance);
            // A tolerance that finds the same contacts as the last one gives the same answer.
            const bool same = contacts.size() == tried.size() &&
                              std::equal(contacts.begin(), contacts.end(), tried.begin(),
                                         [](const Contact& a, const Contact& b) {
                                             return a.i == b.i && a.j == b.j;
                                         });
            if (contacts.empty() || same)
                continue;
            tried = contacts;
            std::vector<double> xy = from.xy;
            double limit = from.centreLimit;
            solveContacts(xy, limit, contacts, spacing);
            FittedLayout polished = fitted(xy, spacing);
            if (polished.centreLimit < best.centreLimit)
                best = std::move(polished);
        }
        if (!(best.centreLimit < from.centreLimit))
            break;
    }
    return best;
}

} // namespace cercles::packing
