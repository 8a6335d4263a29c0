/*
 * Checks the exact sequence of canvas calls made by the drawing primitives, including brush
 * changes and rounding to pixels. Each drawing goes to a fresh RecordingCanvas, whose calls are
 * compared as a whole list, so an extra, missing or reordered call fails the test. The drawing's
 * origin is pixel (250, 250).
 */
#include "engine/primitives.h"
#include "engine/error.h"
#include "engine/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace cercles;
using Calls = std::vector<CanvasCall>;

CanvasCall ellipse(int l, int t, int r, int b) { return CanvasCall::ellipse(l, t, r, b); }
CanvasCall moveTo(int x, int y) { return CanvasCall::moveTo(x, y); }
CanvasCall lineTo(int x, int y) { return CanvasCall::lineTo(x, y); }

// The expected cross: black brush, then the horizontal arm before the vertical one, five pixels
// each way from a whole-pixel centre.
Calls cross(int x, int y)
{
    return {CanvasCall::brush(kBlack), moveTo(x - 5, y), lineTo(x + 5, y), moveTo(x, y - 5),
            lineTo(x, y + 5)};
}

// The corners are 250 - D and 250 + D. For 200.5 they are 49.5 and 450.5, which go to the even 50
// and 450, the same box as for 200. A negative D gives a box with its corners swapped, not an
// error.
TEST(PlateOutline, RoundsEachCornerHalfToEven)
{
    struct Case { double D; CanvasCall box; };
    for (const Case c : {Case{200, ellipse(50, 50, 450, 450)}, Case{200.5, ellipse(50, 50, 450, 450)},
                         Case{250, ellipse(0, 0, 500, 500)}, Case{30, ellipse(220, 220, 280, 280)},
                         Case{300, ellipse(-50, -50, 550, 550)}, Case{0, ellipse(250, 250, 250, 250)},
                         Case{-10, ellipse(260, 260, 240, 240)}}) {
        RecordingCanvas canvas;
        drawPlateOutline(canvas, c.D);
        EXPECT_EQ(canvas.calls, (Calls{CanvasCall::brush(kWhite), c.box})) << c.D;
    }
}

TEST(PlateOutline, BeyondSixtyFourBitsIsAnInvalidOperation)
{
    RecordingCanvas canvas;
    try {
        // 250 + 2^63 is past the largest 64-bit integer, so rounding that corner must throw.
        drawPlateOutline(canvas, std::ldexp(1.0, 63));
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Opération en virgule flottante incorrecte");
    }
    // The brush is set first; the failed box never reaches the canvas.
    EXPECT_EQ(canvas.calls, (Calls{CanvasCall::brush(kWhite)}));
}

TEST(Pixel, SaturatesBeyondThirtyTwoBits)
{
    EXPECT_EQ(pixel(3e9L), 2147483647);
    EXPECT_EQ(pixel(-3e9L), -2147483647 - 1);
    EXPECT_EQ(pixel(2147483647.4L), 2147483647);
    EXPECT_EQ(pixel(-2147483648.5L), -2147483647 - 1); // halfway to even
}

// The second disc has a radius of 12.5 yet comes out 26 wide and 24 high: 264.5 and 289.5 go to
// 264 and 290, but 237.5 and 262.5 go to 238 and 262. Rounding the centre and radius instead would
// lose this.
TEST(HoleDisc, EdgesRoundedSeparately)
{
    RecordingCanvas canvas;
    const Colour blue = rgb(0, 0, 255);
    drawHoleDisc(canvas, blue, 276.0L - 12, 250.0L - 12, 276.0L + 12, 250.0L + 12);
    drawHoleDisc(canvas, blue, 277.0L - 12.5, 250.0L - 12.5, 277.0L + 12.5, 250.0L + 12.5);
    EXPECT_EQ(canvas.calls, (Calls{CanvasCall::brush(blue), ellipse(264, 238, 288, 262),
                                   CanvasCall::brush(blue), ellipse(264, 238, 290, 262)}));
}

// drawCroix1 takes offsets from (250, 250), drawCroix2 takes canvas positions. Arm ends and centre
// are rounded separately, so at x = 0.5 the arm runs from 246 to 256 while the vertical stroke
// stands at 250.
TEST(Crosses, ArmsAndRounding)
{
    struct Case { bool absolute; double x, y; Calls calls; };
    const std::vector<Case> cases = {
        {false, 26, 0, cross(276, 250)},
        {true, 276, 250, cross(276, 250)},
        {true, 68, 250, cross(68, 250)},
        {false, 0.5, 0,
         {CanvasCall::brush(kBlack), moveTo(246, 250), lineTo(256, 250), moveTo(250, 245),
          lineTo(250, 255)}},
        {false, 12.5, 21.650635094610966,
         {CanvasCall::brush(kBlack), moveTo(258, 272), lineTo(268, 272), moveTo(262, 267),
          lineTo(262, 277)}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        if (c.absolute)
            drawCroix2(canvas, c.x, c.y);
        else
            drawCroix1(canvas, c.x, c.y);
        EXPECT_EQ(canvas.calls, c.calls) << c.x << ", " << c.y;
    }
}

// The arms end six pixels past the centre, not five as in the crosses.
TEST(CentreMark, FixedAndLeavesTheBrush)
{
    RecordingCanvas canvas;
    drawCentreMark(canvas);
    EXPECT_EQ(canvas.calls,
              (Calls{moveTo(245, 250), lineTo(256, 250), moveTo(250, 245), lineTo(250, 256)}));
}

TEST(Trace, LineFormats)
{
    EXPECT_EQ(traceLine(CanvasCall::repaint()), "repaint");
    EXPECT_EQ(traceLine(CanvasCall::brush(kRed)), "brush 000000FF");
    // The brush is written with blue in the high byte and red in the low one.
    EXPECT_EQ(traceLine(CanvasCall::brush(rgb(0x12, 0xAB, 0xCD))), "brush 00CDAB12");
    EXPECT_EQ(traceLine(ellipse(-50, -50, 550, 550)), "ellipse -50 -50 550 550");
    EXPECT_EQ(traceLine(moveTo(271, 250)), "moveto 271 250");
    EXPECT_EQ(traceLine(lineTo(281, 250)), "lineto 281 250");
}

} // namespace
