/*
 * Checks, pixel by pixel, what the canvas draws into a QImage: filled ellipses with a black
 * border, and black lines that leave out their end point. Each test builds a canvas over an image,
 * draws through the canvas and then reads the image directly, which works because the canvas draws
 * into the caller's image. White counts as untouched, so the helpers that collect drawn pixels
 * depend on a white background. The later tests push figures past the image edges and up to the
 * limits of 32-bit coordinates, where clipping must not alter the visible part.
 */
#include "drawing/imagecanvas.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <utility>

namespace {

using cercles::ImageCanvas;

// These are Qt pixel values with full alpha, in the form QImage::pixel returns for an RGB32 image.
// The brush takes the project's own colours instead, hence cercles::kRed beside kRed.
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

QImage blankImage(int size = 500)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// The smallest rectangle holding every pixel that is not white.
QRect drawnBounds(const QImage& image)
{
    // A default QRect is null and uniting it with another gives that other, so the first drawn
    // pixel sets the bounds. An image left white returns a null rectangle, which the tests use to
    // mean that nothing was drawn.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A set ignores drawing order and repeated pixels, so crossing lines compare by the area they
// cover.
std::set<std::pair<int, int>> drawnPixels(const QImage& image)
{
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                pixels.insert({x, y});
    return pixels;
}

TEST(ImageCanvas, RepaintClearsToWhite)
{
    QImage image = blankImage();
    image.fill(qRgb(1, 2, 3));
    ImageCanvas canvas(image);
    canvas.repaint();
    EXPECT_TRUE(drawnBounds(image).isNull());
}

TEST(ImageCanvas, ConvertsAnImageOfAnotherFormat)
{
    // The new image is not initialised, so it must be repainted before anything is read. The
    // format check afterwards shows that the caller's own image is converted, not a private copy.
    QImage image(500, 500, QImage::Format_RGB888);
    ImageCanvas canvas(image);
    canvas.repaint();
    canvas.setBrushColour(cercles::kRed);
    canvas.ellipse(264, 238, 288, 262);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(276, 250), kRed);
}

struct Box {
    int left, top, right, bottom;
};

// The right and bottom sides are exclusive: a box from 264 to 288 covers columns 264 to 287, 24 in
// all.
class EllipseBox : public testing::TestWithParam<Box> {};

// The figure covers exactly the box less its right column and bottom row, is symmetric about
// the box's centre, and its border is black with the brush inside.
TEST_P(EllipseBox, CoversTheBoxWithoutItsRightColumnAndBottomRow)
{
    const Box box = GetParam();
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::kRed);
    canvas.ellipse(box.left, box.top, box.right, box.bottom);

    // QRect built from two points includes both corners, hence the -1 on the right and bottom.
    EXPECT_EQ(drawnBounds(image),
              QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // Mirrors a column within the half-open box: for 264 to 288, column 264 maps to 264 +
            // 288 - 1 - 264 = 287.
            const int mx = box.left + box.right - 1 - x;
            const int my = box.top + box.bottom - 1 - y;
            ASSERT_EQ(image.pixel(x, y), image.pixel(mx, y)) << x << "," << y;
            ASSERT_EQ(image.pixel(x, y), image.pixel(x, my)) << x << "," << y;
            if (image.pixel(x, y) == kWhite)
                continue;
            // A drawn pixel belongs to the border when one of its four direct neighbours is white;
            // a white pixel that touches it just at a corner does not count. The neighbours are
            // read without a range check, so boxes in this suite must stay at least one pixel away
            // from the image edges.
            const bool border = image.pixel(x - 1, y) == kWhite ||
                                image.pixel(x + 1, y) == kWhite ||
                                image.pixel(x, y - 1) == kWhite || image.pixel(x, y + 1) == kWhite;
            ASSERT_EQ(image.pixel(x, y), border ? kBlack : kRed) << x << "," << y;
        }
    }
}

// The sizes run from a single pixel to 498 by 498, which leaves just the one-pixel white frame
// that the neighbour test needs. Boxes one pixel wide or high have no inside and must come out
// entirely black.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseBox,
                         testing::Values(Box{264, 238, 288, 262}, Box{264, 238, 290, 262},
                                         Box{50, 50, 450, 450}, Box{220, 220, 280, 280},
                                         Box{100, 200, 101, 210}, Box{300, 300, 303, 301},
                                         Box{10, 10, 12, 12}, Box{5, 5, 6, 6},
                                         Box{1, 1, 499, 499}));

TEST(ImageCanvas, HoleDiscOfDiameterTwelve)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::kRed);
    canvas.ellipse(264, 238, 288, 262);
    // Through the middle the row runs from 264 to 287, the column from 238 to 261.
    EXPECT_EQ(image.pixel(264, 249), kBlack);
    // With an even size the centre falls between two pixels, so rows 249 and 250 are both middle
    // rows, as columns 275 and 276 are for the top and bottom.
    EXPECT_EQ(image.pixel(287, 250), kBlack);
    EXPECT_EQ(image.pixel(263, 250), kWhite);
    EXPECT_EQ(image.pixel(288, 250), kWhite);
    EXPECT_EQ(image.pixel(276, 238), kBlack);
    EXPECT_EQ(image.pixel(275, 261), kBlack);
    EXPECT_EQ(image.pixel(276, 262), kWhite);
    EXPECT_EQ(image.pixel(265, 250), kRed);
    EXPECT_EQ(image.pixel(276, 250), kRed);
    // The corners of the box stay clear.
    EXPECT_EQ(image.pixel(264, 238), kWhite);
    EXPECT_EQ(image.pixel(287, 261), kWhite);
}

TEST(ImageCanvas, SmallBoxes)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::kRed);
    canvas.ellipse(10, 10, 11, 11);
    canvas.ellipse(20, 20, 22, 22);
    // At two by two no corner is cut off, so all four pixels are drawn. The single pixel is black
    // although the brush is red, because the border takes precedence over the fill.
    EXPECT_EQ(drawnPixels(image), (std::set<std::pair<int, int>>{
                                      {10, 10}, {20, 20}, {21, 20}, {20, 21}, {21, 21}}));
    EXPECT_EQ(image.pixel(10, 10), kBlack);
}

TEST(ImageCanvas, EmptyBoxDrawsNothingAndReversedBoxIsNormalised)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::kRed);
    // Zero width, then zero height. The image must still be blank after both, since the reversed
    // box below is drawn on it and compared with a fresh image.
    canvas.ellipse(100, 100, 100, 200);
    canvas.ellipse(100, 100, 200, 100);
    EXPECT_TRUE(drawnBounds(image).isNull());

    QImage straight = blankImage();
    ImageCanvas straightCanvas(straight);
    straightCanvas.setBrushColour(cercles::kRed);
    straightCanvas.ellipse(100, 120, 150, 160);
    canvas.ellipse(150, 160, 100, 120);
    EXPECT_EQ(image, straight);
}

TEST(ImageCanvas, BrushStaysUntilChanged)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::rgb(0, 0, 255));
    canvas.ellipse(0, 0, 20, 20);
    // The line between the two discs must be black whatever the brush is, and must not disturb the
    // brush for the second disc.
    canvas.moveTo(0, 100);
    canvas.lineTo(50, 100);
    canvas.ellipse(100, 0, 120, 20);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(110, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(25, 100), kBlack);
}

// A figure running off the image gives exactly the pixels the same figure gives, where they
// are visible, on an image large enough to hold it.
struct ClippedFigure {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores and must
    // be unique in the list.
    const char* name;
    int left, top, right, bottom; // a box, or the line's end points
    bool line;
};

class Clipping : public testing::TestWithParam<ClippedFigure> {};

TEST_P(Clipping, MatchesTheUnclippedFigure)
{
    const ClippedFigure f = GetParam();
    // Coordinates in the list run from -550 to 1050. Shifted by 600 they lie between 50 and 1650,
    // inside the 1700-pixel image, so the reference figure is never clipped. A new figure has to
    // stay within that room.
    constexpr int kShift = 600;
    const auto draw = [&](QImage& image, int shift) {
        ImageCanvas canvas(image);
        canvas.setBrushColour(cercles::kRed);
        if (f.line) {
            canvas.moveTo(f.left + shift, f.top + shift);
            canvas.lineTo(f.right + shift, f.bottom + shift);
        } else {
            canvas.ellipse(f.left + shift, f.top + shift, f.right + shift, f.bottom + shift);
        }
    };
    QImage clipped = blankImage();
    draw(clipped, 0);
    QImage whole = blankImage(1700);
    draw(whole, kShift);
    // Without this check two blank images would compare equal and the test would pass on nothing.
    ASSERT_FALSE(drawnBounds(clipped).isNull());
    // Cuts out the window where the small image would lie. For lines this is strict: one cut at
    // the edge and restarted there could round its steps differently from one followed from its
    // true start.
    EXPECT_EQ(clipped, whole.copy(kShift, kShift, 500, 500));
}

// Plate300 is a disc of radius 300 about the image centre: the middle of each edge is 250 away and
// inside it, the corners about 354 away and outside, so its border shows in the corners alone.
INSTANTIATE_TEST_SUITE_P(
    Figures, Clipping,
    testing::Values(ClippedFigure{"Plate300", -50, -50, 550, 550, false},
                    ClippedFigure{"OffLeft", -400, 100, 20, 300, false},
                    ClippedFigure{"OffBottomRight", 300, 350, 900, 1001, false},
                    ClippedFigure{"Shallow", -300, -100, 700, 400, true},
                    ClippedFigure{"Steep", 480, -550, 20, 1050, true},
                    ClippedFigure{"Backwards", 1000, 260, -500, 250, true},
                    ClippedFigure{"EndsOutside", 250, 250, 1050, 900, true}),
    [](const testing::TestParamInfo<ClippedFigure>& figure) { return figure.param.name; });

TEST(ImageCanvas, LineLeavesOutItsEndPoint)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.moveTo(271, 250);
    canvas.lineTo(281, 250);
    canvas.moveTo(276, 245);
    canvas.lineTo(276, 255);
    std::set<std::pair<int, int>> expected;
    // Ten pixels each, 271 to 280 across and 245 to 254 down. Both strokes pass through (276,
    // 250), which the set keeps once, leaving 19 pixels.
    for (int i = 0; i < 10; ++i) {
        expected.insert({271 + i, 250});
        expected.insert({276, 245 + i});
    }
    EXPECT_EQ(drawnPixels(image), expected);
}

TEST(ImageCanvas, SlopedLinesStepOnePixelAlongTheMajorAxis)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.moveTo(0, 0);
    canvas.lineTo(10, 3);
    canvas.moveTo(100, 100);
    canvas.lineTo(96, 92);
    // The minor coordinate is rounded to the nearest pixel and a tie moves towards the end point.
    // On the first line x = 5 gives 1.5 and so y = 2. The second is steeper, so it steps along y,
    // and its first step from x = 100 gives 99.5 and so 99.
    EXPECT_EQ(drawnPixels(image),
              (std::set<std::pair<int, int>>{{0, 0},     {1, 0},    {2, 1},   {3, 1},
                                              {4, 1},    {5, 2},    {6, 2},   {7, 2},
                                              {8, 2},    {9, 3},    {100, 100}, {99, 99},
                                              {99, 98},  {98, 97},  {98, 96}, {97, 95},
                                              {97, 94},  {96, 93}}));
}

TEST(ImageCanvas, LinesContinueFromTheCurrentPosition)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.moveTo(10, 10);
    // This line leaves out (13, 10), but the next one starts there and draws it, so joined lines
    // have no gap and draw the joint once.
    canvas.lineTo(13, 10);
    canvas.lineTo(13, 12);
    canvas.lineTo(13, 12); // no length: nothing
    canvas.moveTo(40, 40); // moving draws nothing
    EXPECT_EQ(drawnPixels(image),
              (std::set<std::pair<int, int>>{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {13, 11}}));
}

TEST(ImageCanvas, ExtremeCoordinatesAreClippedWithoutHanging)
{
    QImage image = blankImage();
    ImageCanvas canvas(image);
    canvas.setBrushColour(cercles::kRed);

    // The span from kMin to kMax is 2^32 - 1, too large for a 32-bit integer, so lengths have to
    // be worked out in a wider type. Stepping through every pixel of such a line would also take
    // billions of steps.
    canvas.moveTo(kMin, 250);
    canvas.lineTo(kMax, 250);
    canvas.moveTo(kMin, kMin);
    canvas.lineTo(kMax, kMax);
    // This vertical line and the two small ellipses after the diagonal lie wholly outside the
    // image and must add nothing to the expected pixels.
    canvas.moveTo(kMax, kMin);
    canvas.lineTo(kMax, kMax);
    canvas.ellipse(kMin, kMin, kMin + 10, kMin + 10);
    canvas.ellipse(kMax - 10, 0, kMax, 10);
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 500; ++i)
        expected.insert({i, 250});
    // The long diagonal passes one pixel off the image's own diagonal.
    QImage diagonal = blankImage();
    // The diagonal is drawn alone on a second image and its pixels are merged into the expected
    // set, so the test fixes their number at 500 rather than their exact place.
    ImageCanvas diagonalCanvas(diagonal);
    diagonalCanvas.moveTo(kMin, kMin);
    diagonalCanvas.lineTo(kMax, kMax);
    for (const auto& p : drawnPixels(diagonal))
        expected.insert(p);
    EXPECT_EQ(drawnPixels(image), expected);
    EXPECT_EQ(drawnPixels(diagonal).size(), 500U);

    // A disc far larger than the image covers all of it with the brush.
    canvas.ellipse(kMin, kMin, kMax, kMax);
    // Every seventh row and column gives 72 by 72 samples instead of 250,000 pixels. The black
    // border of so large a disc lies far outside, so each sample must show the brush, over the
    // lines drawn earlier too.
    for (int y = 0; y < 500; y += 7)
        for (int x = 0; x < 500; x += 7)
            ASSERT_EQ(image.pixel(x, y), kRed);
}

} // namespace
