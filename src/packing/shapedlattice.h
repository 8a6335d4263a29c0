#pragma once

#include "packing/packing.h"
#include "packing/plateshape.h"

#include <functional>

namespace cercles::packing {

// The triangular lattice of pitch `pitch` holding the most centres in the shape: with only an
// opening (the shape keeps the disc's symmetry) the best translation found exactly over the
// asymmetric unit; with fixing holes, translations over the whole cell and the lattice's
// rotation sampled, the exact best translation without them among the samples.
LatticeResult bestShapedLattice(const PlateShape& shape, double pitch, double tolerance,
                                const std::function<bool()>& interrupted);

} // namespace cercles::packing
