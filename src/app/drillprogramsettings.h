#pragma once

#include "drillprogram/drillparameters.h"
#include "fabrication/fabrication.h"

namespace cercles {

// The drilling program's parameters last accepted, kept for each unit between sessions in
// the user's settings, beside the exports' other choices.
// A value missing or unreadable there takes the unit's default.
drill::DrillParameters loadDrillParameters(LengthUnit unit);
void saveDrillParameters(const drill::DrillParameters& parameters, LengthUnit unit);

} // namespace cercles
