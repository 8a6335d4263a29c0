/*
 * Draws the plate's outline, then its opening, then its fixing holes, turning units from the plate
 * centre into pixels.
 */
#include "plateshapedrawing.h"

#include "engine/extended.h"
#include "engine/primitives.h"
#include "packing/plateshape.h"

namespace cercles {

void drawPlateShape(Canvas& canvas, const packing::Plate& plate)
{
    using fp::ext;
    drawPlateOutline(canvas, plate.plateDiameter);
    const packing::PlateFeatures& features = plate.features;
    if (features.openingDiameter > 0) {
        // Its radius in pixels is its diameter in units; white, as the plate.
        const ext r = fp::widen(features.openingDiameter);
        // No colour is set here: the ellipse takes the brush as drawPlateOutline leaves it.
        canvas.ellipse(pixel(kPlateCentre - r), pixel(kPlateCentre - r), pixel(kPlateCentre + r),
                       pixel(kPlateCentre + r));
    }
    if (!features.fixings)
        return;
    const ext r = fp::widen(features.fixings->diameter);
    for (const packing::Centre& centre : packing::fixingCentres(*features.fixings)) {
        const ext cx = kPlateCentre + fp::widen(2 * centre.x);
        // Subtracted because the canvas's y runs downward: a centre at (10, 5) lands 20 pixels
        // right of the plate's and 10 above it.
        const ext cy = kPlateCentre - fp::widen(2 * centre.y);
        drawHoleDisc(canvas, kFixingGrey, cx - r, cy - r, cx + r, cy + r);
        // The arm ends lie 0.7 × √2, about 0.99 radius from the centre, so the cross just stays
        // inside the disc.
        const ext arm = r * 0.7L;
        canvas.moveTo(pixel(cx - arm), pixel(cy - arm));
        canvas.lineTo(pixel(cx + arm), pixel(cy + arm));
        canvas.moveTo(pixel(cx - arm), pixel(cy + arm));
        canvas.lineTo(pixel(cx + arm), pixel(cy - arm));
    }
}

} // namespace cercles
