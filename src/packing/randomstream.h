#pragma once

#include <cstdint>

namespace cercles::packing {

// SplitMix64: a small generator whose numbers are the same on every platform and library,
// so that a seed gives the same layout everywhere.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed) : state_(seed) {}
    RandomStream(std::uint64_t seed, std::uint64_t round, std::uint64_t task)
        : state_(mix(mix(seed) ^ (round * 0x9E3779B97F4A7C15ULL)) ^ (task + 1))
    {
    }

    std::uint64_t next()
    {
        state_ += 0x9E3779B97F4A7C15ULL;
        return mix(state_);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform in [0, count).
    std::size_t below(std::size_t count)
    {
        return static_cast<std::size_t>(uniform() * static_cast<double>(count));
    }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

} // namespace cercles::packing
