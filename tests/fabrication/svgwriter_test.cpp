/*
 * Checks the SVG export by picking elements and their attributes out of the text with regular
 * expressions. FabricationRun makes the model, svgBytes draws it, and elements returns one
 * attribute map per tag in document order, which lets a test match circles to holes by index. The
 * tests cover the physical size, the French title, the position of each hole, and the refusal of a
 * model that is no real plate.
 */
#include "fabricationrun.h"

#include "engine/error.h"
#include "fabrication/svgwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace cercles;

namespace {

// The attributes of every element named `name`, in document order.
std::vector<std::map<std::string, std::string>> elements(const std::string& svg,
                                                         const std::string& name)
{
    std::vector<std::map<std::string, std::string>> found;
    // The word boundary keeps "g" from matching a longer tag name that starts with g. A tag is
    // taken up to the first ">", so this works only while no attribute value contains one.
    const std::regex element("<" + name + "\\b([^>]*)>");
    const std::regex attribute(R"(([\w:-]+)="([^"]*)\")");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        // Kept in a named string because sregex_iterator holds iterators into the text it
        // searches; the string must live as long as the inner loop.
        const std::string text = (*it)[1];
        std::map<std::string, std::string> attributes;
        for (auto a = std::sregex_iterator(text.begin(), text.end(), attribute);
             a != std::sregex_iterator(); ++a)
            attributes[(*a)[1]] = (*a)[2];
        found.push_back(attributes);
    }
    return found;
}

TEST(SvgWriter, HasRealDimensionsAndAViewBoxInUnitsOfLength)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
    struct Case {
        LengthUnit unit;
        const char* width;
        const char* strokeWidth; // 0.1 mm either way
    };
    // In inches the stroke is 0.1 / 25.4 = 0.0039370079.
    const Case cases[] = {{LengthUnit::Millimetre, "200.0mm", "0.1"},
                          {LengthUnit::Inch, "200.0in", "0.0039370079"}};
    for (const Case& c : cases) {
        const std::string svg = svgBytes(run.model(), c.unit);
        // A search backwards from position 0 can match only at the very start, so this tests a
        // prefix.
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
        const auto root = elements(svg, "svg");
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].at("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(root[0].at("width"), c.width);
        EXPECT_EQ(root[0].at("height"), c.width);
        // The origin stays at the plate's centre: the box starts at -200 / 2 = -100 both ways. It
        // is 200 wide, like the width above, so one drawing unit is one unit of length.
        EXPECT_EQ(root[0].at("viewBox"), "-100.0 -100.0 200.0 200.0");

        const auto layers = elements(svg, "g");
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[0].at("inkscape:label"), "PLAQUE");
        EXPECT_EQ(layers[1].at("inkscape:label"), "TROUS");
        for (const auto& layer : layers) {
            EXPECT_EQ(layer.at("fill"), "none");
            EXPECT_EQ(layer.at("stroke-width"), c.strokeWidth);
        }
    }
}

TEST(SvgWriter, TitlesThePlateInFrench)
{
    struct Case {
        const char* plate;
        const char* hole;
        const char* title;
    };
    // Lengths in the title take a decimal comma and drop an empty fraction. Thousands in the count
    // are set apart by U+202F, a narrow no-break space; the escape takes exactly four digits, so
    // the 673 after it is plain text.
    const Case cases[] = {
        {"200", "12", "<title>Plaque de 200 mm, 173 trous de 12 mm</title>"},
        {"48,5", "2,5", "<title>Plaque de 48,5 mm, 130 trous de 2,5 mm</title>"},
        {"400", "3", "<title>Plaque de 400 mm, 7\u202F673 trous de 3 mm</title>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate);
        FabricationRun run;
        ASSERT_EQ(run.run(Arrangement::Concentric, c.plate, c.hole, "1"), "");
        EXPECT_NE(svgBytes(run.model(), LengthUnit::Millimetre).find(c.title), std::string::npos)
            << svgBytes(run.model(), LengthUnit::Millimetre).substr(0, 600);
    }
}

TEST(SvgWriter, DrawsThePlateAndEveryHoleWithYTurnedDownward)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "200", "12", "1"), "");
    const std::string svg = svgBytes(run.model(), LengthUnit::Millimetre);
    const auto circles = elements(svg, "circle");
    ASSERT_EQ(circles.size(), 1u + 195u);

    EXPECT_EQ(circles[0].at("id"), "plaque-contour");
    EXPECT_EQ(circles[0].at("r"), "100.0");
    const std::vector<PlacedHole>& holes = run.model().holes;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // Circle 0 is the plate's outline, so hole i is circle i + 1.
        const auto& circle = circles[i + 1];
        EXPECT_EQ(circle.at("id"), "trou-" + std::to_string(holes[i].number));
        EXPECT_NEAR(std::stod(circle.at("cx")), holes[i].x, 1e-9);
        EXPECT_NEAR(std::stod(circle.at("cy")), -holes[i].y, 1e-9);
        EXPECT_EQ(circle.at("r"), "6.0");
    }
    // Hole 16, the upper one of its pair, is above the centre: a negative SVG y.
    EXPECT_EQ(circles[16].at("cx"), "-84.5");
    // Row 1 is 13 × √3 / 2 = 11.2583302492 from the centre row.
    EXPECT_EQ(circles[16].at("cy"), "-11.2583302492");
    EXPECT_EQ(circles[17].at("cy"), "11.2583302492");
}

TEST(SvgWriter, RefusesAModelThatCannotBeExported)
{
    FabricationRun run;
    // This run completes without an error, yet its model can't be exported, since a diameter of 0
    // makes no plate. The refusal must therefore rest on the model's state and not on whether the
    // run failed.
    ASSERT_EQ(run.run(Arrangement::Concentric, "0", "0", "0"), "");
    EXPECT_THROW(svgBytes(run.model(), LengthUnit::Millimetre), Error);
}

} // namespace
