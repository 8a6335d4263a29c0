#include "layout.h"

namespace cercles {

void runLayout(Arrangement arrangement, const LayoutInput& input, const LayoutTargets& targets)
{
    if (arrangement == Arrangement::Concentric)
        runConcentric(input, targets);
    else
        runHoneycomb(input, targets);
}

} // namespace cercles
