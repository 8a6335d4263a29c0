#pragma once

#include "packing/shrinkingcontainer.h"

namespace cercles::packing {

// The exact optimum of the basin a settled layout lies in. Minimising the penalty stalls a
// few millionths short of it: the layout is jammed and the penalty ill-conditioned there.
// Instead the near-contacts (pairs less than a tolerance over `spacing` apart, centres less
// than it inside the limit) are taken as exact contacts and those equations solved by
// Gauss-Newton, least squares of least norm (which leaves the turn about the origin alone);
// circles without a near-contact stay where they are. Several tolerances are tried, since a
// layout that far off its optimum may show a gap that closes there as wide as a contact
// that opens. Returns the fitted layout with the smallest limit, `layout` itself when none
// beats it. Larger layouts than `kContactPolishUpTo` are returned as they are.
inline constexpr std::size_t kContactPolishUpTo = 200;
FittedLayout polishedContacts(const FittedLayout& layout, double spacing);

} // namespace cercles::packing
