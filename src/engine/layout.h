#pragma once

#include "layouttargets.h"
#include "parallelism.h"

#include <cstdint>

namespace cercles {

enum class Arrangement { Concentric, Honeycomb };

// The centre hole and rings of equally spaced holes around it ("Concentrique").
void runConcentric(const LayoutInput& input, const LayoutTargets& targets,
                   LayoutOutcome& outcome, const Parallelism& parallelism = {});
// Straight rows, every other one shifted by half a pitch ("Nid d'abeilles").
void runHoneycomb(const LayoutInput& input, const LayoutTargets& targets,
                  LayoutOutcome& outcome, const Parallelism& parallelism = {});

// Either run. Raises Error at the step where the run stops; `outcome` then holds what the
// run knew up to there.
void runLayout(Arrangement arrangement, const LayoutInput& input, const LayoutTargets& targets,
               LayoutOutcome& outcome, const Parallelism& parallelism = {});

// The most rings a concentric run lays out, and the most candidate positions (and rows) a
// honeycomb run examines; beyond them a run stops with a message of its own.
inline constexpr int kMaxRings = 500;
inline constexpr std::int64_t kMaxPositions = 5'000'000;

} // namespace cercles
