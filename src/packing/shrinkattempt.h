#pragma once

#include "packing/randomstream.h"
#include "packing/shrinkingcontainer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cercles::packing {

// Where an attempt at a smaller container starts.
enum class ShrinkStart {
    FromBest,    // the best layout so far, perturbed
    Lattice,     // the triangular lattice's points nearest some origin
    Scattered,   // circles thrown at random into a disc of about the right size
    RingsOnCore, // one or two full rings round a lattice core (ringsOnCore), at the best's
                 // limit or a crushed lattice's, whichever is smaller
};

struct ShrinkPlan {
    std::vector<double> best; // a fitted layout of unit circles, spacing 2, interleaved
    double bestLimit = 0;
    ShrinkStart start = ShrinkStart::FromBest;
    // The weight of a fresh start's first settling: a large one crushes a lattice against the
    // container, whose outer rows then bend to the circle.
    double startWeight = 1e-1;
    // Fresh starts drawn, the best kept. Crushed lattices land far apart, a few in ten near
    // the best, so that several, each at a weight up to ten times the plan's and shaken
    // harder or softer, do better than one.
    unsigned startTries = 1;
    // Some hops settled hard too, at a tenth of the start's weight: a perturbed rim then
    // bends again to the circle.
    bool crushingHops = false;
    std::uint64_t evaluations = 0; // budget
};

// Beyond `gentleUpTo` circles (a hundred and twenty unless told), a plan's lattice starts are
// crushed against the container, settled first at a weight of ten to a hundred: their rim
// rows then bend to the circle, and the best of six such starts comes within about a
// thousandth of the best plate, where a gentle settling leaves a lattice several thousandths
// off. Some of every attempt's hops are settled hard too. Fewer circles are left as they are.
inline constexpr std::size_t kGentleUpTo = 120;
void crushWhenLarge(ShrinkPlan& plan, std::size_t count, std::size_t gentleUpTo = kGentleUpTo);

// The evaluations an attempt at the smallest container for `count` circles gets: a share of a
// fixed sum, so that its time is about the same whatever the count, within bounds.
std::uint64_t shrinkAttemptBudget(std::size_t count);

// Basin hopping on the shrinking container: perturbations of random strength (a shake of
// every circle, a shake around one, a few circles moved into the widest gaps), each settled
// and fitted, kept when its container is no more than a threshold larger than the current
// one, the threshold lowered as the budget goes. Returns the smallest fitted container met
// (the plan's own when nothing beat it). `interrupted` is asked before every evaluation.
FittedLayout shrinkFurther(const ShrinkPlan& plan, std::size_t count, RandomStream random,
                           const std::function<bool()>& interrupted,
                           std::uint64_t& evaluationsSpent);

// Hops from `best` (shakes small and strong, turns of a core), each settled and then solved
// exactly on its contacts (contactpolish.h), kept only when smaller. Up to a hundred or so
// circles, basins a few millionths apart settle to plates as far from their optima, so that
// hops judged on the settled plates choose among them blind, and the polish itself may stall
// short of its basin's optimum; the exact optima tell them apart. Each polish is charged
// `kPolishedHopCharge` evaluations a circle, so that the budget bounds the time: from 50 to 100
// circles its time would evaluate a half to a fifth of that. Returns `best` when nothing beat
// it; `interrupted` is asked before every evaluation.
inline constexpr std::uint64_t kPolishedHopCharge = 800;
FittedLayout polishedHops(const FittedLayout& best, std::size_t count, std::uint64_t evaluations,
                          RandomStream random, const std::function<bool()>& interrupted,
                          std::uint64_t& evaluationsSpent);

// The `count` points of the triangular lattice of pitch 2 nearest to an origin, which is
// a lattice point (variant 0), the centre of a triangle (1) or the middle of a side (2).
std::vector<double> latticeStart(std::size_t count, int variant);

// `rings` concentric rings, the outer one at `limit`, each the next √3 inside and turned half
// a place from it, as many circles on each as fit two apart (fewer when the count runs out),
// then the rest on the lattice's points nearest an origin (latticeStart's `variant`). The best
// packings of several hundred circles and more are a lattice core under one or two rings bent
// to the container, which a crushed lattice, its rows bent, often misses: of 750 circles, the
// best of fifteen attempts from such starts at 1.4e-3 over the best known (where a first
// round's best lies) came to 2.7e-4 over it, that of fifteen from crushed lattices to 1.4e-3.
std::vector<double> ringsOnCore(std::size_t count, double limit, int rings, double turn, int variant);

} // namespace cercles::packing
