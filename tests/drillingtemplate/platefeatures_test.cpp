#include "drillingtemplate/sheetpainter.h"
#include "drillingtemplate/templateplan.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace cercles;
using namespace cercles::drilling;

namespace {

constexpr double kDotsPerMm = 10;

// A searched plate of 100 with a margin of 2, an opening of 30 and one fixing hole of 8 at
// (-21, 28), off the axis lines; one LED hole of 5 at (25, 0).
FabricationModel plateWithFeatures()
{
    FabricationModel model;
    model.searched = true;
    model.plateDiameter = 100;
    model.holeDiameter = 5;
    model.gap = 1;
    model.holes.push_back({});
    model.holes.back().number = 1;
    model.holes.back().x = 25;
    model.margin = 2;
    model.openingDiameter = 30;
    model.fixings.push_back({-21, 28, 8});
    model.problem.clear();
    return model;
}

TEST(TemplateWithFeatures, TitleNamesTheMarginTheOpeningAndTheFixings)
{
    const FabricationModel model = plateWithFeatures();
    const TemplatePlan plan =
        planTemplate(model, LengthUnit::Millimetre, Paper::A4, "Le plus de trous");
    EXPECT_EQ(plan.title, "Gabarit de perçage 1:1 \u2014 plaque \u00D8 100 mm, trous \u00D8 5 mm, "
                          "écart 1 mm, marge 2 mm, ouverture \u00D8 30 mm, 1 fixation \u00D8 8 mm "
                          "\u2014 Le plus de trous \u2014 1 trou \u2014 imprimer à 100 %, sans "
                          "ajustement à la page");
}

// The opening's outline at its radius, and the fixing hole's outline with a diagonal cross:
// ink on its diagonals, none on the upright arms an LED hole's cross would have.
TEST(TemplateWithFeatures, DrawsTheOpeningAndTheFixingHoleWithItsOwnMark)
{
    const FabricationModel model = plateWithFeatures();
    const TemplatePlan plan =
        planTemplate(model, LengthUnit::Millimetre, Paper::A4, "Le plus de trous");
    ASSERT_EQ(plan.sheets.sheetCount(), 1u);
    QImage image(static_cast<int>(std::ceil(plan.sheets.paperWidthMm * kDotsPerMm)),
                 static_cast<int>(std::ceil(plan.sheets.paperHeightMm * kDotsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(kDotsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(kDotsPerMm * 1000));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintSheet(painter, plan, 0, kDotsPerMm);
    }
    auto inkNear = [&](Point plate) {
        const Point at = plan.sheets.toPaper(0, plate);
        const int x = static_cast<int>(std::lround(at.x * kDotsPerMm));
        const int y = static_cast<int>(std::lround(at.y * kDotsPerMm));
        int dark = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                dark = std::max(dark, 255 - qGray(image.pixel(x + dx, y + dy)));
        return dark > 100;
    };
    const double s = 1 / std::sqrt(2.0);
    EXPECT_TRUE(inkNear({15 * s, -15 * s}));     // the opening's outline
    EXPECT_FALSE(inkNear({10 * s, -10 * s}));    // inside the opening
    EXPECT_TRUE(inkNear({-21, 28 + 4}));          // the fixing hole's outline
    EXPECT_TRUE(inkNear({-21 + 1.5, 28 + 1.5}));  // its diagonal cross
    EXPECT_TRUE(inkNear({-21 - 1.5, 28 - 1.5}));
    EXPECT_FALSE(inkNear({-21, 28 + 2}));         // no upright arm
    EXPECT_FALSE(inkNear({-21 - 2, 28}));
}

} // namespace
