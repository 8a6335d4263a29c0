#include "packing/sparseleastnorm.h"

#include <algorithm>
#include <cmath>

namespace cercles::packing {

namespace {

// Relative to the Gram matrix's diagonal, of the order of one for rows of unit gradients: a
// shift this small leaves each step of the regularisation a factor shift / (shift + s^2) of
// the bias in a direction of singular value s, which three steps make negligible for any s
// that is not itself rounding.
constexpr double kShift = 1e-10;
constexpr int kRefinements = 3;

} // namespace

bool SparseLeastNorm::factor(const Matrix& jacobian)
{
    // The factor itself fails only on a pivot exactly nil, and carries a NaN silently.
    for (Eigen::Index k = 0; k < jacobian.outerSize(); ++k)
        for (Matrix::InnerIterator entry(jacobian, k); entry; ++entry)
            if (!std::isfinite(entry.value()))
                return false;
    Matrix gram = jacobian * jacobian.transpose();
    double largest = 0;
    for (Eigen::Index k = 0; k < gram.rows(); ++k)
        largest = std::max(largest, gram.coeff(k, k));
    Matrix shift(gram.rows(), gram.cols());
    shift.setIdentity();
    gram += (kShift * std::max(largest, 1.0)) * shift;
    gram_.compute(gram);
    return gram_.info() == Eigen::Success;
}

Eigen::VectorXd SparseLeastNorm::leastNorm(const Matrix& jacobian, const Eigen::VectorXd& r) const
{
    Eigen::VectorXd x = Eigen::VectorXd::Zero(jacobian.cols());
    Eigen::VectorXd residual = r;
    for (int k = 0; k < kRefinements; ++k) {
        x += jacobian.transpose() * gram_.solve(residual);
        residual = r - jacobian * x;
    }
    return x;
}

Eigen::VectorXd SparseLeastNorm::transposedLeastSquares(const Matrix& jacobian,
                                                        const Eigen::VectorXd& b) const
{
    Eigen::VectorXd mu = Eigen::VectorXd::Zero(jacobian.rows());
    for (int k = 0; k < kRefinements; ++k)
        mu += gram_.solve(jacobian * (b - jacobian.transpose() * mu));
    return mu;
}

} // namespace cercles::packing
