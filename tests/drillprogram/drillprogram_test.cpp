/*
 * Checks the G-code written for drilling a plate, mostly by running it through the test reader
 * replayProgram and looking at what was drilled. Models come from modelOf, and programOf gathers
 * the pieces that writeDrillProgram hands to its callback into one string. The parameterised test
 * replays several combinations of cycle, peck, origin and unit; others compare exact blocks of
 * text, the tool change for extra holes and the refusals. The last test covers writing to disk,
 * where a refused program must leave the existing file as it was.
 */
#include "drillprogram/drillprogram.h"

#include "engine/error.h"
#include "engine/layout.h"
#include "support/gcodereplay.h"
#include "support/scratchfolder.h"

#include "../fabrication/fabricationrun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace cercles;
using cercles::testing::Replay;
using cercles::testing::replayProgram;
using drill::DrillCycle;
using drill::DrillParameters;
using drill::ExtraHole;
using drill::ProgramOrigin;

FabricationModel modelOf(Arrangement arrangement, const char* D, const char* d, const char* e)
{
    FabricationRun run;
    // Not fatal, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The model is returned by value and so outlives the local run.
    EXPECT_EQ(run.run(arrangement, D, d, e), "");
    return run.model();
}

std::string readWhole(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, so the result can be compared byte for
    // byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string programOf(const FabricationModel& model, const DrillParameters& parameters,
                      LengthUnit unit, std::span<const ExtraHole> extra = {})
{
    std::string bytes;
    drill::writeDrillProgram(model, extra, parameters, unit,
                             [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

// Each of `expected` drilled by exactly one hole of `drilled`, within the rounding of the
// program's decimals, and nothing else drilled.
void expectEachDrilledOnce(const std::vector<cercles::testing::DrilledHole>& drilled,
                           const std::vector<ExtraHole>& expected, double tolerance)
{
    // Equal counts together with one hit per expected hole leave no room for a stray hole: it
    // would take the place of a real one, whose hits would stay at 0. This holds as long as the
    // expected holes lie farther apart than twice the tolerance.
    ASSERT_EQ(drilled.size(), expected.size());
    std::vector<int> hits(expected.size(), 0);
    for (const cercles::testing::DrilledHole& hole : drilled) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Only the position is compared; the diameter in ExtraHole plays no part.
            if (std::abs(hole.x - expected[i].x) <= tolerance &&
                std::abs(hole.y - expected[i].y) <= tolerance)
                ++hits[i];
        }
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(hits[i], 1) << "hole at " << expected[i].x << ", " << expected[i].y;
}

struct FormCase {
    // Becomes the suffix of the gtest test name, so it may hold only letters and digits.
    const char* name;
    Arrangement arrangement;
    DrillCycle cycle;
    // 0 drills in one plunge; with the canned cycle, a positive value selects G83 instead of G81.
    double peck;
    ProgramOrigin origin;
    LengthUnit unit;
};

class DrillProgramForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(DrillProgramForms, ReplaysAsEveryHoleDrilledOnceAndSafely)
{
    const FormCase& c = GetParam();
    // No unit is given here: in the inch cases the same figures stand for an 80 in plate with 6 in
    // holes.
    const FabricationModel model = modelOf(c.arrangement, "80", "6", "1,5");
    DrillParameters p = drill::defaultDrillParameters(c.unit);
    p.cycle = c.cycle;
    p.peck = c.peck;
    p.origin = c.origin;
    const std::string program = programOf(model, p, c.unit);
    const Replay replay = replayProgram(program);

    // Compared with an empty vector instead of calling empty(), so that a failure prints the
    // faults found.
    EXPECT_EQ(replay.faults, std::vector<std::string>{});
    EXPECT_EQ(replay.unitCode, c.unit == LengthUnit::Inch ? 20 : 21);
    EXPECT_TRUE(replay.absolute);
    EXPECT_TRUE(replay.plane);
    // The model's coordinates are centred on the plate. With the origin at the corner both axes
    // move by half of 80, so a hole at (0, 0) is expected at (40, 40).
    const double shift = c.origin == ProgramOrigin::Corner ? 40 : 0; // D / 2
    std::vector<ExtraHole> expected;
    for (const PlacedHole& hole : model.holes)
        expected.push_back({hole.x + shift, hole.y + shift, 6});
    // Rounding to 4 decimals in millimetres is off by at most 0.5e-4, and to 5 decimals in inches
    // by 0.5e-5. The 0.6 leaves a little room for floating-point error.
    const double tolerance = c.unit == LengthUnit::Inch ? 0.6e-5 : 0.6e-4;
    expectEachDrilledOnce(replay.holes, expected, tolerance);
    for (const cercles::testing::DrilledHole& hole : replay.holes)
        EXPECT_DOUBLE_EQ(hole.bottom, -p.depth);
    // The first hole is the one nearest the origin.
    const double first = std::hypot(replay.holes.front().x, replay.holes.front().y);
    for (const ExtraHole& hole : expected)
        EXPECT_LE(first, std::hypot(hole.x, hole.y) + tolerance);
    // Equality, not a lower bound: travelling higher than the safe height would fail as well.
    EXPECT_DOUBLE_EQ(replay.lowestTravelZ, p.safeHeight);
    EXPECT_EQ(replay.toolChanges, 0);
    EXPECT_TRUE(replay.ended);
    EXPECT_FALSE(replay.spindleOnAtEnd);
    EXPECT_EQ(replay.endX, 0);
    EXPECT_EQ(replay.endY, 0);
    EXPECT_DOUBLE_EQ(replay.endZ, p.safeHeight);
    // Blocks of ASCII only, one a line, every coordinate at the unit's decimals.
    for (const char ch : program)
        EXPECT_TRUE(static_cast<unsigned char>(ch) < 128 && (ch >= ' ' || ch == '\n'));
    // The program goes back to its own origin, whether centre or corner, just before M30.
    const std::string decimals =
        c.unit == LengthUnit::Inch ? "X0.00000 Y0.00000" : "X0.0000 Y0.0000";
    EXPECT_NE(program.find("G0 " + decimals + "\nM30\n"), std::string::npos);
}

// A selection, not the full product: each cycle appears with and without a peck, in both units and
// with both arrangements, but pecking is replayed in millimetres only.
INSTANTIATE_TEST_SUITE_P(
    Forms, DrillProgramForms,
    ::testing::Values(FormCase{"explicit", Arrangement::Concentric, DrillCycle::Explicit, 0,
                               ProgramOrigin::Centre, LengthUnit::Millimetre},
                      FormCase{"explicitPecking", Arrangement::Honeycomb, DrillCycle::Explicit, 1.2,
                               ProgramOrigin::Centre, LengthUnit::Millimetre},
                      FormCase{"g81", Arrangement::Honeycomb, DrillCycle::Canned, 0,
                               ProgramOrigin::Centre, LengthUnit::Millimetre},
                      FormCase{"g83", Arrangement::Concentric, DrillCycle::Canned, 1,
                               ProgramOrigin::Corner, LengthUnit::Millimetre},
                      FormCase{"explicitInches", Arrangement::Honeycomb, DrillCycle::Explicit, 0,
                               ProgramOrigin::Corner, LengthUnit::Inch},
                      FormCase{"g81Inches", Arrangement::Concentric, DrillCycle::Canned, 0,
                               ProgramOrigin::Corner, LengthUnit::Inch}),
    [](const auto& form) { return std::string(form.param.name); });

TEST(DrillProgram, WritesTheCyclesAndTheHeaderAsAsked)
{
    const FabricationModel model = modelOf(Arrangement::Concentric, "40", "5", "1");
    DrillParameters p = drill::defaultDrillParameters(LengthUnit::Millimetre);
    const std::string explicitForm = programOf(model, p, LengthUnit::Millimetre);
    EXPECT_EQ(explicitForm.find("G81"), std::string::npos);
    // One explicit hole at the defaults: rapid above it, rapid down to the retract height of 1,
    // feed to 3.5 below the surface, then rapid back up to the safe height of 5.
    EXPECT_NE(explicitForm.find("G0 X0.0000 Y0.0000\nG0 Z1.0000\nG1 Z-3.5000 F100\nG0 Z5.0000\n"),
              std::string::npos);
    // rfind with position 0 can match only at the start, so this checks that the program begins
    // with the header. The accents are dropped because the program must stay ASCII.
    EXPECT_EQ(explicitForm.rfind("(Cercles : programme de percage)\n"
                                 "(Plaque D = 40.0 mm, trous d = 5.0 mm, espace e = 1.0 mm)\n"
                                 "(Disposition : concentrique, " +
                                     std::to_string(model.holes.size()) + " trous)\n",
                                 0),
              0u);
    EXPECT_NE(explicitForm.find("G21\nG90\nG17\nG0 Z5.0000\nM3 S10000\n"), std::string::npos);
    EXPECT_NE(explicitForm.find("(Duree estimee : "), std::string::npos);

    // The same parameters are changed step by step, so the canned cycle set here also holds for
    // the G83 program below.
    p.cycle = DrillCycle::Canned;
    const std::string g81 = programOf(model, p, LengthUnit::Millimetre);
    // G98 brings the tool back to the height it had before the cycle, here the safe height of 5,
    // instead of stopping at R1.
    EXPECT_NE(g81.find("G98 G81 X0.0000 Y0.0000 Z-3.5000 R1.0000 F100\n"), std::string::npos);
    // G80 has to cancel the modal cycle first; while it is active, a block with coordinates would
    // drill another hole.
    EXPECT_NE(g81.find("G80\nM5\n"), std::string::npos);
    p.peck = 1.5;
    const std::string g83 = programOf(model, p, LengthUnit::Millimetre);
    EXPECT_NE(g83.find("G98 G83 X0.0000 Y0.0000 Z-3.5000 R1.0000 Q1.5000 F100\n"),
              std::string::npos);
}

TEST(DrillProgram, DrillsTheExtraHolesAfterAToolChange)
{
    const FabricationModel model = modelOf(Arrangement::Honeycomb, "100", "8", "2");
    // Four holes of 3.5 mm, 45 mm from the centre. The default origin leaves coordinates
    // unshifted, so they can be compared with the replayed ones as they stand.
    const std::vector<ExtraHole> fixing = {
        {45, 0, 3.5}, {-45, 0, 3.5}, {0, 45, 3.5}, {0, -45, 3.5}};
    for (const DrillCycle cycle : {DrillCycle::Explicit, DrillCycle::Canned}) {
        DrillParameters p = drill::defaultDrillParameters(LengthUnit::Millimetre);
        p.cycle = cycle;
        const std::string program = programOf(model, p, LengthUnit::Millimetre, fixing);
        const Replay replay = replayProgram(program);
        EXPECT_EQ(replay.faults, std::vector<std::string>{});
        EXPECT_EQ(replay.toolChanges, 1);
        std::vector<cercles::testing::DrilledHole> layout, extra;
        // Tool 0 is the one in use before the change. A layout hole drilled after the stop would
        // land in extra and upset both counts.
        for (const cercles::testing::DrilledHole& hole : replay.holes)
            (hole.tool == 0 ? layout : extra).push_back(hole);
        EXPECT_EQ(layout.size(), model.holes.size());
        expectEachDrilledOnce(extra, fixing, 1e-4);
        EXPECT_NE(
            program.find("(Changement d'outil : foret de 3.5 mm pour 4 trous de fixation)\nM0\n"),
            std::string::npos);
        // Spindle off before the stop, and on again before the next hole.
        EXPECT_NE(program.find("M5\n(Changement"), std::string::npos);
        // The safe height is commanded again before the spindle restarts and before any sideways
        // move.
        EXPECT_NE(program.find("M0\nG0 Z5.0000\nM3 S10000\n"), std::string::npos);
    }
}

TEST(DrillProgram, RefusesBeforeWritingAnything)
{
    FabricationModel failed = modelOf(Arrangement::Concentric, "40", "5", "1");
    // The model still has its holes; the problem text alone must be enough for a refusal, and it
    // becomes the error's message unchanged.
    failed.problem = "Rien à exporter";
    DrillParameters bad = drill::defaultDrillParameters(LengthUnit::Millimetre);
    bad.depth = 0;
    const FabricationModel good = modelOf(Arrangement::Concentric, "40", "5", "1");
    const DrillParameters defaults = drill::defaultDrillParameters(LengthUnit::Millimetre);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const FabricationModel* model;
        DrillParameters parameters;
        std::vector<ExtraHole> extra;
        const char* message;
    };
    // The last two cases spoil an extra hole, by a NaN coordinate and by a zero diameter. Extra
    // holes come last in a program, yet their faults must be found before the first piece is
    // written.
    const Case cases[] = {
        {&failed, defaults, {}, "Rien à exporter"},
        {&good, bad, {}, "La profondeur de perçage doit être supérieure à zéro."},
        {&good, defaults, {{10, nan, 3}}, "Longueur impossible à écrire"},
        {&good, defaults, {{10, 10, 0}}, "Longueur impossible à écrire"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        try {
            // Called directly and not through programOf, whose string would be lost with the
            // exception; here bytes can still be inspected after the catch.
            drill::writeDrillProgram(*c.model, c.extra, c.parameters, LengthUnit::Millimetre,
                                     [&](std::string_view piece) { bytes += piece; });
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(bytes, "");
    }
}

class DrillProgramFile : public cercles::testing::ScratchFolderTest {
protected:
    // The text is the prefix handed to the scratch folder's fixture.
    DrillProgramFile() : ScratchFolderTest("cercles-drillprogram-") {}
};

TEST_F(DrillProgramFile, ReplacesTheFileOnlyWithAWholeProgram)
{
    // The local variable already hides the inherited function of the same name in its own
    // initialiser, hence the this->.
    const std::string path = this->path("plaque.nc");
    {
        // The temporary stream is closed at the end of the statement, so the old content is on
        // disk before the writer runs.
        std::ofstream(path) << "ancien";
    }
    DrillParameters bad = drill::defaultDrillParameters(LengthUnit::Millimetre);
    bad.plungeFeed = 0;
    const FabricationModel model = modelOf(Arrangement::Concentric, "40", "5", "1");
    EXPECT_THROW(drill::writeDrillProgramFile(path, model, {}, bad, LengthUnit::Millimetre), Error);
    EXPECT_EQ(readWhole(path), "ancien");
    const DrillParameters good = drill::defaultDrillParameters(LengthUnit::Millimetre);
    drill::writeDrillProgramFile(path, model, {}, good, LengthUnit::Millimetre);
    // Byte equality with the in-memory program also shows that nothing of the old content is left.
    EXPECT_EQ(readWhole(path), programOf(model, good, LengthUnit::Millimetre));
}

} // namespace
