#pragma once

#include "packing/shrinkingcontainer.h"

#include <cstddef>
#include <functional>

namespace cercles::packing {

// The exact optimum of the basin a settled layout lies in. Minimising the penalty stalls a
// few millionths short of it: the layout is jammed and the penalty ill-conditioned there.
// Instead the near-contacts (pairs less than a tolerance over `spacing` apart, centres less
// than it inside the limit) are taken as exact contacts and solved by Gauss-Newton; while
// they leave the layout a motion that shrinks the limit, it slides along that motion until
// the next gap closes, which becomes a contact, and a contact that holds the limit up by
// pulling is let go. Circles without a contact stay where they are. Two tolerances are
// tried, since a layout that far off its optimum may show a gap that opens there as narrow
// as a contact. Returns the fitted layout with the smallest limit, `layout` itself when none
// beats it. The solve is a Cholesky of the contacts' Gram matrix (sparseleastnorm.h): at 50
// and 70 circles the polish takes a twentieth of the time a dense decomposition gave it, at
// 97 a sixth. Beyond 120 circles the gaps that close nearly together are taken at once.
// kContactPolishUpTo: where the polish takes the place of the attempts' thorough settle, so
// that they can be short; kAttemptsPolishedUpTo: where it ends every attempt of the search
// (beyond, taking as long as an attempt, only a round's best).
inline constexpr std::size_t kContactPolishUpTo = 120;
inline constexpr std::size_t kAttemptsPolishedUpTo = 400;
// `interrupted`, when given, is asked before every step: beyond a few hundred circles the
// polish takes seconds, and a search past its deadline or told to stop ends with the smallest
// layout met so far.
FittedLayout polishedContacts(const FittedLayout& layout, double spacing,
                              const std::function<bool()>& interrupted = {});

} // namespace cercles::packing
