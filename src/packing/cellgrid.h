#pragma once

#include <cstddef>
#include <vector>

namespace cercles::packing {

// Unit circles bucketed in square cells of a given side over the plate, so that neighbours
// are found among nine cells instead of every circle. Positions are interleaved x, y.
class CellGrid {
public:
    // Cells cover the square of half side `reach` around the origin; circles outside it go
    // to the border cells.
    CellGrid(double cellSide, double reach);

    void build(const double* xy, std::size_t count);

    std::size_t side() const { return side_; }
    std::size_t cellOf(double x, double y) const { return row(y) * side_ + column(x); }
    std::size_t column(double x) const { return clamp((x + reach_) / cellSide_); }
    std::size_t row(double y) const { return clamp((y + reach_) / cellSide_); }
    // The circles of one cell, as indices into the positions given to build().
    const std::size_t* begin(std::size_t cell) const { return order_.data() + start_[cell]; }
    const std::size_t* end(std::size_t cell) const { return order_.data() + start_[cell + 1]; }

    // Distance from (x, y) to the nearest circle centre other than `skip`, searched no
    // farther than `horizon` (returned when nothing is nearer).
    double nearestDistance(const double* xy, double x, double y, double horizon,
                           std::size_t skip = static_cast<std::size_t>(-1)) const;

private:
    std::size_t clamp(double cell) const
    {
        if (!(cell > 0))
            return 0;
        const auto index = static_cast<std::size_t>(cell);
        return index < side_ ? index : side_ - 1;
    }

    double cellSide_;
    double reach_;
    std::size_t side_;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> cellOfCircle_;
    std::vector<std::size_t> next_; // kept so that a rebuild allocates nothing
};

} // namespace cercles::packing
