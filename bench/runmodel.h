#pragma once

#include "engine/discardingcanvas.h"
#include "engine/layout.h"
#include "engine/linestore.h"
#include "fabrication/fabrication.h"

#include <string>
#include <utility>

namespace cercles::bench {

// The fabrication model of one run on the lengths as typed, its drawing and tables discarded.
inline FabricationModel runModel(Arrangement arrangement, const char* D, const char* d,
                                 const char* e, const char* separator)
{
    DiscardingCanvas canvas;
    LineStore rings;
    LineStore coordinates;
    LayoutOutcome outcome;
    LayoutInput input{D, d, e, separator};
    input.collectHoles = true;
    runLayout(arrangement, input, {canvas, rings, coordinates}, outcome);
    return fabricationModelOf(arrangement, std::move(outcome));
}

} // namespace cercles::bench
