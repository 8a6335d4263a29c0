#pragma once

#include <Eigen/Core>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

namespace cercles::packing {

// Least-norm solutions with a sparse matrix J of a few non-zeros per row, rank deficient or
// not, through J Jt + lambda I factored once: a Cholesky of the small Gram matrix in place
// of a dense decomposition of J. The shift keeps the factor definite where rows depend on
// one another; a few steps of iterated regularisation then take off the bias it leaves, so
// that the results are those of the pseudo-inverse to the rounding of the solve.
class SparseLeastNorm {
public:
    using Matrix = Eigen::SparseMatrix<double>;

    // False when the factor fails (a matrix not finite).
    bool factor(const Matrix& jacobian);

    // The x of least norm among those that minimise |J x - r|, for the J factored or one
    // of the same pattern near it (a Gauss-Newton step later), which the same refinement
    // solves as well.
    Eigen::VectorXd leastNorm(const Matrix& jacobian, const Eigen::VectorXd& r) const;
    // The mu of least norm among those that minimise |Jt mu - b|, likewise.
    Eigen::VectorXd transposedLeastSquares(const Matrix& jacobian, const Eigen::VectorXd& b) const;

private:
    Eigen::SimplicialLDLT<Matrix> gram_;
};

} // namespace cercles::packing
