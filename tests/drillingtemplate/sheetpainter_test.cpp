#include "drillingtemplate/sheetpainter.h"
#include "drillingtemplate/templateplan.h"

#include "fabrication/fabricationrun.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace cercles;
using namespace cercles::drilling;

namespace {

constexpr double kDotsPerMm = 10;

// Pages drawn by the same function as the PDF, at 10 dots to the millimetre.
class SheetImages : public ::testing::Test {
protected:
    static QImage render(const TemplatePlan& plan, std::size_t sheet)
    {
        QImage image(static_cast<int>(std::ceil(plan.sheets.paperWidthMm * kDotsPerMm)),
                     static_cast<int>(std::ceil(plan.sheets.paperHeightMm * kDotsPerMm)),
                     QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(kDotsPerMm * 1000));
        image.setDotsPerMeterY(static_cast<int>(kDotsPerMm * 1000));
        image.fill(Qt::white);
        QPainter painter(&image);
        paintSheet(painter, plan, sheet, kDotsPerMm);
        return image;
    }

    static double darkness(const QImage& image, int x, int y)
    {
        return 255 - qGray(image.pixel(x, y));
    }

    // The ink-weighted middle, in pixels, of a line crossing the span [from, to) of a row
    // (or of a column), summed over `thickness` neighbouring rows (columns).
    static double inkCentre(const QImage& image, bool alongRow, int fixed, int thickness,
                            int from, int to)
    {
        double weight = 0, moment = 0;
        for (int i = from; i < to; ++i)
            for (int j = fixed - thickness; j <= fixed + thickness; ++j) {
                const double ink = alongRow ? darkness(image, i, j) : darkness(image, j, i);
                weight += ink;
                moment += ink * (i + 0.5);
            }
        return weight > 0 ? moment / weight : -1;
    }

    FabricationRun run;
};

// A hole's cross where its coordinates put it, and its outline at its radius, on every
// sheet that shows it, including both sheets of the overlap.
TEST_F(SheetImages, EachHoleIsDrawnWhereItsCoordinatesPutIt)
{
    ASSERT_EQ(run.run(Arrangement::Concentric, "250", "12", "1"), "");
    const TemplatePlan plan =
        planTemplate(run.model(), LengthUnit::Millimetre, Paper::A4, "Concentrique");
    ASSERT_EQ(plan.sheets.sheetCount(), 2u);
    const double arm = plan.crossHalfMm * kDotsPerMm;
    const double radius = plan.holeRadiusMm * kDotsPerMm;
    int checked = 0, onBoth = 0;
    for (std::size_t sheet = 0; sheet < 2; ++sheet) {
        const QImage image = render(plan, sheet);
        const PaperRect& window = plan.sheets.window;
        for (const std::uint32_t index : plan.holesBySheet[sheet]) {
            const Point centre = plan.holeCentre(index);
            const Point at = plan.sheets.toPaper(sheet, centre);
            const double x = at.x * kDotsPerMm;
            const double y = at.y * kDotsPerMm;
            // Off the axis lines, and wholly inside the window.
            if (std::abs(centre.x) < 8 || std::abs(centre.y) < 8 || at.x - 7 < window.left ||
                at.x + 7 > window.left + window.width || at.y - 7 < window.top ||
                at.y + 7 > window.top + window.height)
                continue;
            SCOPED_TRACE("sheet " + std::to_string(sheet) + ", hole " +
                         std::to_string(run.model().holes[index].number));
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            const int half = static_cast<int>(arm * 0.7);
            // The vertical arm across a few rows above the centre, the horizontal one
            // across a few columns left of it.
            EXPECT_NEAR(inkCentre(image, true, py - half / 2, half / 3, px - 8, px + 9), x, 0.3);
            EXPECT_NEAR(inkCentre(image, false, px - half / 2, half / 3, py - 8, py + 9), y, 0.3);
            // The outline on the row through the centre, beyond the arms.
            const int inner = static_cast<int>(arm) + 4, outer = static_cast<int>(radius) + 6;
            const double right = inkCentre(image, true, py, 0, px + inner, px + outer);
            const double left = inkCentre(image, true, py, 0, px - outer, px - inner);
            EXPECT_NEAR(right - left, 2 * radius, 0.6);
            EXPECT_NEAR((right + left) / 2, x, 0.3);
            ++checked;
            if (sheet == 1 && std::count(plan.holesBySheet[0].begin(),
                                         plan.holesBySheet[0].end(), index))
                ++onBoth;
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_GT(onBoth, 5);
}

// Worked by hand: a 100 mm plate alone on a portrait A4 sheet has its centre in the middle
// of the 190 x 243 mm window below 10 mm margins, at (105, 131.5) mm from the paper's corner;
// hole 2 of 100 / 12 / 1 is at (6.5, -11.2583302492), so 6.5 mm right of it and 11.258 mm
// lower, hole 3 as far left.
TEST_F(SheetImages, HoleCrossesAtTheirWorkedOutPlaces)
{
    ASSERT_EQ(run.run(Arrangement::Concentric, "100", "12", "1"), "");
    const TemplatePlan plan =
        planTemplate(run.model(), LengthUnit::Millimetre, Paper::A4, "Concentrique");
    ASSERT_EQ(plan.sheets.sheetCount(), 1u);
    ASSERT_EQ(plan.sheets.orientation, Orientation::Portrait);
    const QImage image = render(plan, 0);
    for (const double x : {111.5, 98.5}) {
        const double y = 131.5 + 11.2583302492;
        const int px = static_cast<int>(x * kDotsPerMm), py = static_cast<int>(y * kDotsPerMm);
        EXPECT_NEAR(inkCentre(image, true, py - 12, 4, px - 8, px + 9), x * kDotsPerMm, 0.3);
        EXPECT_NEAR(inkCentre(image, false, px - 12, 4, py - 8, py + 9), y * kDotsPerMm, 0.3);
    }
}

// The bar between its two end marks: 100 mm, or 4 in.
TEST_F(SheetImages, TheScaleBarHasItsLengthOnPaper)
{
    struct Case {
        LengthUnit unit;
        const char* D;
        const char* d;
        const char* e;
    };
    for (const Case& c : {Case{LengthUnit::Millimetre, "120", "6", "1"},
                          Case{LengthUnit::Inch, "5", "0,25", "0,05"}}) {
        SCOPED_TRACE(std::string(unitSymbol(c.unit)));
        FabricationRun one;
        ASSERT_EQ(one.run(Arrangement::Honeycomb, c.D, c.d, c.e), "");
        const TemplatePlan plan = planTemplate(one.model(), c.unit, Paper::A3, "Nid d'abeilles");
        ASSERT_EQ(plan.sheets.sheetCount(), 1u);
        const QImage image = render(plan, 0);
        const PaperRect& strip = plan.sheets.strip;
        // The row of the strip that crosses exactly two marks about the bar's length apart.
        std::vector<double> found;
        for (int y = static_cast<int>(strip.top * kDotsPerMm);
             y < (strip.top + strip.height) * kDotsPerMm && found.empty(); ++y) {
            std::vector<double> runs;
            double weight = 0, moment = 0;
            for (int x = static_cast<int>(strip.left * kDotsPerMm) - 5;
                 x < (strip.left + strip.width) * kDotsPerMm; ++x) {
                const double ink = darkness(image, x, y) > 20 ? darkness(image, x, y) : 0;
                if (ink > 0) {
                    weight += ink;
                    moment += ink * (x + 0.5);
                } else if (weight > 0) {
                    runs.push_back(moment / weight);
                    weight = moment = 0;
                }
            }
            if (runs.size() == 2 &&
                std::abs(runs[1] - runs[0] - plan.bar.lengthMm * kDotsPerMm) < 5 * kDotsPerMm)
                found = runs;
        }
        ASSERT_EQ(found.size(), 2u);
        EXPECT_NEAR(found[0], strip.left * kDotsPerMm, 0.3);
        EXPECT_NEAR(found[1] - found[0], plan.bar.lengthMm * kDotsPerMm, 0.3);
    }
}

// What two neighbours both show is the same, their shared registration marks included.
TEST_F(SheetImages, NeighboursShowTheSameOverlapAndMarks)
{
    ASSERT_EQ(run.run(Arrangement::Concentric, "250", "12", "1"), "");
    const TemplatePlan plan =
        planTemplate(run.model(), LengthUnit::Millimetre, Paper::A4, "Concentrique");
    const QImage upper = render(plan, 0);
    const QImage lower = render(plan, 1);
    const PaperRect& window = plan.sheets.window;
    // The overlap: the bottom of the upper sheet's window, the top of the lower one's,
    // less a millimetre along the window's edges.
    const int shift = static_cast<int>(std::lround(plan.sheets.rowStepMm() * kDotsPerMm));
    const int top = static_cast<int>((window.top + 1) * kDotsPerMm);
    const int bottom = static_cast<int>((window.top + kOverlapMm - 1) * kDotsPerMm);
    const int left = static_cast<int>((window.left + 1) * kDotsPerMm);
    const int right = static_cast<int>((window.left + window.width - 1) * kDotsPerMm);
    int inked = 0, different = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const QRgb a = upper.pixel(x, y + shift), b = lower.pixel(x, y);
            inked += a != qRgb(255, 255, 255);
            different += std::abs(qGray(a) - qGray(b)) > 8;
        }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(different, 0);

    // The marks themselves: blue, centred on the shared points.
    const auto marks0 = plan.sheets.registrationMarks(0);
    const auto marks1 = plan.sheets.registrationMarks(1);
    for (const auto& [sheet, mark, image] :
         {std::tuple{0, marks0[2], &upper}, std::tuple{0, marks0[3], &upper},
          std::tuple{1, marks1[0], &lower}, std::tuple{1, marks1[1], &lower}}) {
        const Point at = plan.sheets.toPaper(static_cast<std::size_t>(sheet), mark);
        double weight = 0, mx = 0, my = 0;
        for (int y = static_cast<int>((at.y - 7) * kDotsPerMm); y < (at.y + 7) * kDotsPerMm; ++y)
            for (int x = static_cast<int>((at.x - 7) * kDotsPerMm); x < (at.x + 7) * kDotsPerMm;
                 ++x) {
                const QRgb pixel = image->pixel(x, y);
                const double blue = qBlue(pixel) - qRed(pixel);
                if (blue > 40) {
                    weight += blue;
                    mx += blue * (x + 0.5);
                    my += blue * (y + 0.5);
                }
            }
        ASSERT_GT(weight, 0) << "no mark on sheet " << sheet;
        EXPECT_NEAR(mx / weight, at.x * kDotsPerMm, 0.5);
        EXPECT_NEAR(my / weight, at.y * kDotsPerMm, 0.5);
    }
    EXPECT_DOUBLE_EQ(marks0[2].y, marks1[0].y);
}

} // namespace
