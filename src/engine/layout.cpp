/*
 * Sends a run to the concentric or the honeycomb layout; an Error from either passes through,
 * leaving outcome partly filled.
 */
#include "layout.h"

namespace cercles {

void runLayout(Arrangement arrangement, const LayoutInput& input, const LayoutTargets& targets,
               LayoutOutcome& outcome, const Parallelism& parallelism)
{
    if (arrangement == Arrangement::Concentric)
        runConcentric(input, targets, outcome, parallelism);
    else
        runHoneycomb(input, targets, outcome, parallelism);
}

} // namespace cercles
