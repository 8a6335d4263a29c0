#include "packing/sparseleastnorm.h"

#include <Eigen/Dense>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using cercles::packing::SparseLeastNorm;

struct Shape {
    const char* name;
    int rows;
    int cols;
    // Rows that are sums of others: the Gram matrix singular, the shift alone biased.
    int dependent;
};

// A matrix of contact-like rows: a few entries of order one, the last rows sums of two
// earlier ones. The entries are short binary fractions, so that the sums are exact and the
// rank as stated.
Eigen::MatrixXd contactRows(const Shape& shape)
{
    Eigen::MatrixXd matrix = Eigen::MatrixXd::Zero(shape.rows, shape.cols);
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(static_cast<int>((state >> 8) % 2049) - 1024) / 1024.0;
    };
    for (int r = 0; r < shape.rows - shape.dependent; ++r) {
        for (int k = 0; k < 4; ++k)
            matrix(r, (3 * r + 7 * k) % shape.cols) = next();
    }
    const int independent = shape.rows - shape.dependent;
    for (int r = independent; r < shape.rows; ++r)
        matrix.row(r) = matrix.row((5 * r) % independent) + matrix.row((5 * r + 3) % independent);
    return matrix;
}

class SparseLeastNormShapes : public ::testing::TestWithParam<Shape> {};

// The results of the dense pseudo-inverse (complete orthogonal decomposition), which the
// polish uses up to a hundred and twenty circles, whatever the rank: the step of least norm
// for gaps a motion can close, and multipliers whose combination of the rows is the same
// (where rows depend on one another the multipliers themselves are only nearly the least).
TEST_P(SparseLeastNormShapes, MatchesThePseudoInverse)
{
    const Shape& shape = GetParam();
    const Eigen::MatrixXd dense = contactRows(shape);
    const SparseLeastNorm::Matrix sparse = dense.sparseView();
    SparseLeastNorm solver;
    ASSERT_TRUE(solver.factor(sparse));
    const Eigen::VectorXd r = dense * Eigen::VectorXd::LinSpaced(shape.cols, -1, 2);
    const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(shape.cols, 3, -1);
    const Eigen::VectorXd x = solver.leastNorm(sparse, r);
    const Eigen::VectorXd mu = solver.transposedLeastSquares(sparse, b);
    const Eigen::VectorXd expectedX = dense.completeOrthogonalDecomposition().solve(r);
    const Eigen::VectorXd expectedMu = dense.transpose().completeOrthogonalDecomposition().solve(b);
    EXPECT_LT((x - expectedX).lpNorm<Eigen::Infinity>(), 1e-10 * expectedX.lpNorm<Eigen::Infinity>());
    EXPECT_LT((dense.transpose() * (mu - expectedMu)).lpNorm<Eigen::Infinity>(), 1e-12);
    EXPECT_LT((mu - expectedMu).lpNorm<Eigen::Infinity>(), 1e-5 * expectedMu.lpNorm<Eigen::Infinity>());
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, SparseLeastNormShapes,
    ::testing::Values(Shape{"FewerRowsFullRank", 40, 61, 0}, Shape{"FewerRowsDependent", 40, 61, 6},
                      Shape{"MoreRowsThanColumns", 90, 61, 30}),
    [](const auto& param) { return std::string(param.param.name); });

// A matrix that is not finite has no factor, and says so.
TEST(SparseLeastNormFailure, RefusesAMatrixNotFinite)
{
    Eigen::MatrixXd dense = contactRows({"", 10, 12, 0});
    dense(3, 4) = std::numeric_limits<double>::quiet_NaN();
    SparseLeastNorm solver;
    EXPECT_FALSE(solver.factor(dense.sparseView()));
}

} // namespace
