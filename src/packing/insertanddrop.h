#pragma once

#include "packing/randomstream.h"
#include "packing/shrinkingcontainer.h"

#include <vector>

namespace cercles::packing {

// The layout for one circle more, less one of its rim circles: a circle put into one of the
// widest gaps, the N + 1 settled so that they make room for it, then one of the circles on
// the new rim taken out. The best packings of N and N + 1 often differ by one such circle,
// and a hop that relaxes before it takes one out reaches basins that moving a circle
// straight into a gap does not. `limit` is the layout's; the settled layout of N is for the
// caller to shrink.
void insertAndDrop(std::vector<double>& xy, double limit, ShrinkingContainer& container,
                   RandomStream& random);

} // namespace cercles::packing
