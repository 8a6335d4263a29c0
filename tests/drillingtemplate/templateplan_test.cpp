/*
 * Checks the plan behind a 1:1 drilling template: how a plate is split into sheets, which holes
 * each sheet carries, and the title and scale bar. The tests of good plates get a model from a
 * FabricationRun, hand it to planTemplate and read the returned plan. The hole lists are compared
 * with a brute-force recount built on reaches(). The last test feeds planTemplate models it must
 * refuse and compares the text of the Error thrown.
 */
#include "drillingtemplate/templateplan.h"

#include "engine/error.h"
#include "fabrication/fabricationrun.h"

#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace cercles;
using namespace cercles::drilling;

namespace {

// Whether a hole's outline or cross reaches into the part of the plate a sheet shows.
bool reaches(const TemplatePlan& plan, std::uint32_t index, std::size_t sheet)
{
    const Point c = plan.holeCentre(index);
    // The larger of the two half-sizes decides, and the test is on the square around the hole, not
    // the circle. Near a sheet's corner a hole can count as reaching it while its circle just
    // misses, and planTemplate must follow the same rule for the lists to match.
    const double r = std::max(plan.holeRadiusMm, plan.crossHalfMm);
    const PlateRect a = plan.sheets.area(sheet);
    // The comparisons are inclusive: a hole that only touches an edge is listed.
    return c.x + r >= a.left && c.x - r <= a.right && c.y + r >= a.bottom && c.y - r <= a.top;
}

void expectEveryHoleOnTheSheetsItReaches(const TemplatePlan& plan)
{
    const auto& holes = plan.model->holes;
    // Fatal, because the loop below indexes holesBySheet by sheet number.
    ASSERT_EQ(plan.holesBySheet.size(), plan.sheets.sheetCount());
    for (std::size_t sheet = 0; sheet < plan.sheets.sheetCount(); ++sheet) {
        std::vector<std::uint32_t> expected;
        // Indices are collected in ascending order and whole vectors compared, so a sheet's list
        // must be ascending too and hold no duplicate.
        for (std::uint32_t index = 0; index < holes.size(); ++index)
            if (reaches(plan, index, sheet))
                expected.push_back(index);
        EXPECT_EQ(plan.holesBySheet[sheet], expected) << "sheet " << sheet;
    }
}

TEST(TemplatePlan, A250MillimetrePlateTakesTwoOverlappingA4Sheets)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "250", "12", "1"), "");
    const TemplatePlan plan = planTemplate(run.model(), LengthUnit::Millimetre, Paper::A4,
                                           "Concentrique");
    // Too wide for a portrait A4's 190 mm and too tall for a landscape one's 156 mm: two
    // landscape sheets, one above the other.
    EXPECT_EQ(plan.sheets.orientation, Orientation::Landscape);
    ASSERT_EQ(plan.sheets.sheetCount(), 2u);
    EXPECT_EQ(plan.sheets.rows, 2u);
    // Sheet 0 is the upper one: the top of sheet 1 lies above the bottom of sheet 0 by exactly the
    // overlap.
    EXPECT_DOUBLE_EQ(plan.sheets.area(1).top - plan.sheets.area(0).bottom, kOverlapMm);
    EXPECT_DOUBLE_EQ(plan.plateRadiusMm, 125.0);
    EXPECT_DOUBLE_EQ(plan.holeRadiusMm, 6.0);
    EXPECT_DOUBLE_EQ(plan.axisHalfLengthMm, 125.0 + kAxisOverhangMm);
    EXPECT_EQ(plan.numberDigits, 3); // 279 holes, the last one 278
    expectEveryHoleOnTheSheetsItReaches(plan);
    // Holes along the centre line are on both.
    const auto& top = plan.holesBySheet[0];
    const auto& bottom = plan.holesBySheet[1];
    EXPECT_TRUE(std::find(top.begin(), top.end(), 0u) != top.end());
    EXPECT_TRUE(std::find(bottom.begin(), bottom.end(), 0u) != bottom.end());
    EXPECT_EQ(plan.title, "Gabarit de perçage 1:1 \u2014 plaque \u00D8 250 mm, trous \u00D8 12 mm, "
                          "écart 1 mm \u2014 Concentrique \u2014 279 trous \u2014 imprimer à "
                          "100 %, sans ajustement à la page");
}

TEST(TemplatePlan, SpreadsTheHolesOfAManySheetPlateOverTheSheetsTheyReach)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "600", "5", "2"), "");
    const TemplatePlan plan = planTemplate(run.model(), LengthUnit::Millimetre, Paper::Letter,
                                           "Nid d'abeilles");
    EXPECT_GT(plan.sheets.rows, 2u);
    EXPECT_GT(plan.sheets.columns, 2u);
    expectEveryHoleOnTheSheetsItReaches(plan);
    // The title's count is grouped by three, as Cercles writes its own numbers.
    const std::string count = groupedCountCaption(static_cast<std::int64_t>(run.model().holes.size()));
    // Stops here unless the plate has enough holes for the separator U+202F to appear; a count
    // below 1000 would leave the grouping untested.
    ASSERT_NE(count.find("\u202F"), std::string::npos) << count;
    EXPECT_NE(plan.title.find(" \u2014 Nid d'abeilles \u2014 " + count + " \u2014 "), std::string::npos)
        << plan.title;
}

TEST(TemplatePlan, InchesAreTwentyFivePointFourMillimetresOnPaper)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Concentric, "8", "0,5", "0,125"), "");
    const TemplatePlan plan = planTemplate(run.model(), LengthUnit::Inch, Paper::Letter,
                                           "Le plus de trous");
    // Half of 8 in is 4 in, and 4 x 25.4 = 101.6; half of 0.5 in gives 6.35 the same way.
    EXPECT_DOUBLE_EQ(plan.plateRadiusMm, 101.6);
    EXPECT_DOUBLE_EQ(plan.holeRadiusMm, 6.35);
    // A hole at the plate's centre has zero coordinates in either unit and could not reveal a
    // missing conversion.
    const auto& hole = run.model().holes[1];
    EXPECT_DOUBLE_EQ(plan.holeCentre(1).x, hole.x * 25.4);
    EXPECT_DOUBLE_EQ(plan.holeCentre(1).y, hole.y * 25.4);
    EXPECT_DOUBLE_EQ(plan.bar.lengthMm, 101.6);
    EXPECT_EQ(plan.bar.label, "4 in");
    EXPECT_NE(plan.bar.check.find("mesure 4 in"), std::string::npos) << plan.bar.check;
    // The arrangement is named by the caller.
    EXPECT_NE(plan.title.find("plaque \u00D8 8 in, trous \u00D8 0,5 in, écart 0,125 in "
                              "\u2014 Le plus de trous \u2014 "),
              std::string::npos)
        << plan.title;
    expectEveryHoleOnTheSheetsItReaches(plan);
}

TEST(TemplatePlan, RefusesWhatTheOtherExportsRefuseAndTooManySheets)
{
    struct Case {
        const char* D;
        const char* d;
        const char* e;
        const char* message;
    };
    // Three inputs that make no plate, then a good plate that is too large. Even without margins
    // or overlap, 20000 mm takes 48 A3 lengths of 420 mm by 68 widths of 297 mm, or 3264 sheets,
    // far over 500.
    const Case cases[] = {
        {"200", "abc", "1",
         "Rien n'est exporté : le dernier calcul s'est arrêté sur l'erreur « 'abc' n'est pas "
         "une valeur en virgule flottante correcte »"},
        {"-200", "12", "1",
         "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être "
         "positifs"},
        {"200", "0", "1",
         "Rien n'est exporté : le diamètre de la plaque et celui des trous doivent être "
         "positifs"},
        {"20000", "1000", "10",
         "Gabarit de perçage impossible : la plaque demanderait plus de 500 feuilles A3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FabricationRun run;
        // The message returned by run() is left unread: the refusal has to come from what the
        // model itself carries.
        run.run(Arrangement::Concentric, c.D, c.d, c.e);
        try {
            planTemplate(run.model(), LengthUnit::Millimetre, Paper::A3, "Concentrique");
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Before any run.
    const FabricationModel nothing;
    EXPECT_THROW(planTemplate(nothing, LengthUnit::Millimetre, Paper::A4, ""), Error);
}

} // namespace
