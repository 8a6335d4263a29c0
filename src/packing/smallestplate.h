#pragma once

#include "packing/packing.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

// The smallest plate on which N holes of diameter d fit at least d + e apart (and, with a
// margin, at least M clear of the edge): equal circles of diameter d + e in the smallest
// circle, whose diameter is D + e - 2M. With d = 1 and e = 0 (and no margin), D is the
// container radius R_N of the record tables for N circles of radius 1.
namespace cercles::packing {

inline constexpr std::size_t kMaxSmallestPlateHoles = 20'000;

struct SmallestPlateRequest {
    std::size_t holes = 0;   // N, from 1 to kMaxSmallestPlateHoles
    double holeDiameter = 0; // d
    double gap = 0;          // e
    double margin = 0;       // M, kept clear all round inside the edge
    int decimals = 6;        // D is rounded up to these
};

struct SmallestPlateProgress {
    double plateDiameter = 0; // the smallest valid D so far, rounded up as the result's
    double fractionDone = 0;  // of the budget, 0 to 1
    double secondsToBest = 0;
};

struct SmallestPlateResult {
    // Rounded up to the request's decimals; the holes pass isValidLayout on the plate of
    // this diameter less twice the margin.
    double plateDiameter = 0;
    // The diameter the layout needs before rounding.
    double neededDiameter = 0;
    // Rounded as exported (roundedForExport), sorted from the plate centre outward.
    std::vector<Centre> holes;
    double secondsToBest = 0;
};

// Searches for the smallest D within the limits (deterministic under a seed and an evaluation
// budget, whatever the thread count). `progress` (if given) is called from the calling
// thread whenever D shrinks and at least every tenth of a second; `stop` ends the search with
// the best plate so far. Raises Error on a count out of range, lengths that are not finite,
// d + e not positive or a negative margin.
SmallestPlateResult findSmallestPlate(
    const SmallestPlateRequest& request, const SearchLimits& limits,
    const std::function<void(const SmallestPlateProgress&)>& progress = {},
    const std::atomic<bool>* stop = nullptr);

} // namespace cercles::packing
