/*
 * Checks the DXF export by reading it back with a small parser and comparing the result with the
 * model of a real layout run. FabricationRun makes the model, dxfBytes turns it into bytes, and
 * Dxf cuts those into pairs of code and value, then sorts the pairs into header variables, table
 * entries and entities. Numbers are compared as text where their spelling matters, such as "0.0"
 * without a minus sign, and within 1e-9 where the decimals have to be cut off.
 */
#include "fabricationrun.h"

#include "engine/error.h"
#include "fabrication/dxfwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cercles;

namespace {

// A DXF read back group by group, as a CAD program reads it.
struct Dxf {
    // One pair of lines: the code on the first says how to read the value on the second.
    struct Group {
        int code;
        std::string value;
    };
    struct Entity {
        std::string type;
        std::multimap<int, std::string> groups;
        double number(int code) const { return std::stod(groups.find(code)->second); }
        std::string text(int code) const { return groups.find(code)->second; }
    };

    std::vector<Group> groups;
    std::map<std::string, std::vector<Group>> header; // variable -> its groups
    std::vector<std::string> sections;
    std::vector<Entity> tableEntries; // LTYPE and LAYER entries
    std::vector<Entity> entities;

    explicit Dxf(const std::string& bytes)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            // The last line needs its CR LF too; text left over after the final one ends the parse
            // with an exception, which fails the test.
            if (end == std::string::npos)
                throw std::runtime_error("a line without CR LF");
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        if (lines.size() % 2 != 0)
            throw std::runtime_error("an odd number of lines");
        for (std::size_t i = 0; i < lines.size(); i += 2)
            groups.push_back({std::stoi(lines[i]), lines[i + 1]});

        std::string section;
        std::string variable;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const Group& g = groups[i];
            if (g.code == 0 && g.value == "SECTION") {
                // The section's name is the group right after "SECTION". Stepping i over it keeps
                // it from being read again as content.
                section = groups.at(++i).value;
                sections.push_back(section);
            } else if (g.code == 0 && g.value == "ENDSEC") {
                section.clear();
            } else if (section == "HEADER") {
                // Code 9 names a variable, and the groups after it belong to that variable until
                // the next code 9. They keep their file order, so at(0) is the first value of a
                // variable that has several.
                if (g.code == 9)
                    variable = g.value;
                else
                    header[variable].push_back(g);
            } else if (g.code == 0 && (section == "ENTITIES" ||
                                       (section == "TABLES" && g.value != "TABLE" &&
                                        g.value != "ENDTAB"))) {
                // A code 0 opens an entry, and what follows up to the next code 0 belongs to it.
                // TABLE and ENDTAB only frame the entries: they open nothing, and their own groups
                // match no branch and are passed over.
                Entity entity{g.value, {}};
                // Looks one group ahead, so that i stops on the last group taken and the outer
                // loop's own step lands on the next code 0.
                while (i + 1 < groups.size() && groups[i + 1].code != 0) {
                    ++i;
                    entity.groups.emplace(groups[i].code, groups[i].value);
                }
                (section == "ENTITIES" ? entities : tableEntries).push_back(entity);
            }
        }
    }

    // The pointers lead into entities, so they are good only while this Dxf lives unchanged. File
    // order is kept, which lets a test pair circle i with point i.
    std::vector<const Entity*> onLayer(std::string_view type, std::string_view layer) const
    {
        std::vector<const Entity*> found;
        for (const Entity& entity : entities)
            if (entity.type == type && entity.text(8) == layer)
                found.push_back(&entity);
        return found;
    }
};

TEST(DxfWriter, IsAnR12FileWithThePlateTheHolesAndTheirCentresOnTheirLayers)
{
    FabricationRun run;
    // The pitch is 12 + 1 = 13, so ring i has radius 13 i. Ring 7 is the last: 91 + 6 = 97 fits
    // within the plate's radius of 100, while ring 8 would already have its centres at 104.
    ASSERT_EQ(run.run(Arrangement::Concentric, "200", "12", "1"), "");
    const Dxf dxf(dxfBytes(run.model(), LengthUnit::Millimetre));

    EXPECT_EQ(dxf.header.at("$ACADVER").at(0).value, "AC1009");
    EXPECT_EQ((std::vector<std::string>{"HEADER", "TABLES", "ENTITIES"}), dxf.sections);
    EXPECT_EQ(dxf.groups.back().value, "EOF");

    std::vector<std::string> layers;
    for (const Dxf::Entity& entry : dxf.tableEntries)
        if (entry.type == "LAYER") {
            layers.push_back(entry.text(2));
            EXPECT_EQ(entry.text(6), "CONTINUOUS"); // a line type the LTYPE table defines
        }
    EXPECT_EQ((std::vector<std::string>{"0", "PLAQUE", "TROUS", "CENTRES"}), layers);

    // Nothing but the plate, the holes and their centres.
    ASSERT_EQ(dxf.entities.size(), 1u + 173u + 173u);
    const auto plate = dxf.onLayer("CIRCLE", "PLAQUE");
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_EQ(plate[0]->number(10), 0.0);
    EXPECT_EQ(plate[0]->number(20), 0.0);
    EXPECT_EQ(plate[0]->number(40), 100.0);

    const auto holes = dxf.onLayer("CIRCLE", "TROUS");
    const auto centres = dxf.onLayer("POINT", "CENTRES");
    ASSERT_EQ(holes.size(), 173u);
    ASSERT_EQ(centres.size(), 173u);
    // Same holes, same order as the model (and so as the coordinate table).
    const std::vector<PlacedHole>& model = run.model().holes;
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_NEAR(holes[i]->number(10), model[i].x, 1e-9) << "hole " << i;
        EXPECT_NEAR(holes[i]->number(20), model[i].y, 1e-9) << "hole " << i;
        EXPECT_EQ(holes[i]->number(40), 6.0);
        // Compared as text, since the centre mark must carry the very digits of its hole and not
        // just a close value.
        EXPECT_EQ(centres[i]->text(10), holes[i]->text(10));
        EXPECT_EQ(centres[i]->text(20), holes[i]->text(20));
    }
    // A few centres against their geometry: ring 1 at 13 units, second hole below the X axis.
    EXPECT_EQ(holes[0]->text(10), "0.0");
    EXPECT_EQ(holes[1]->text(10), "13.0");
    EXPECT_EQ(holes[1]->text(20), "0.0");
    EXPECT_EQ(holes[2]->text(10), "6.5");
    EXPECT_NEAR(holes[2]->number(20), -13 * std::sqrt(3.0) / 2, 1e-9);
    // Ring 2 starts at hole 7 and goes on in steps of 30°, so hole 10 is three steps along, at
    // 90°.
    EXPECT_EQ(holes[10]->text(10), "0.0"); // ring 2 at 90°: cos is a tiny value, not "-0.0"
    EXPECT_EQ(holes[10]->text(20), "-26.0");
}

TEST(DxfWriter, HoneycombKeepsTheMirroredPairsAndTheXSign)
{
    FabricationRun run;
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "200", "12", "1"), "");
    const Dxf dxf(dxfBytes(run.model(), LengthUnit::Millimetre));
    const auto holes = dxf.onLayer("CIRCLE", "TROUS");
    ASSERT_EQ(holes.size(), 195u);

    // Rows lie 13 × √3 / 2, about 11.258, apart, which puts row 8 about 90.07 from the centre.
    const double rowPitch = 13 * std::sqrt(3.0) / 2;
    // Table hole 1 is listed at X = 182 pixels, to the left: -91 units in the drawing.
    EXPECT_EQ(holes[0]->text(10), "-91.0");
    EXPECT_EQ(holes[0]->text(20), "0.0");
    // The centre row runs from -91 to 91 in steps of 13. That makes 15 holes, so index 14 is its
    // right end.
    EXPECT_EQ(holes[14]->text(10), "91.0");
    // Holes 16 and 17, listed both at (169, 23): a pair mirrored about the X axis.
    EXPECT_EQ(holes[15]->text(10), "-84.5");
    EXPECT_EQ(holes[16]->text(10), "-84.5");
    EXPECT_NEAR(holes[15]->number(20), rowPitch, 1e-9);
    EXPECT_NEAR(holes[16]->number(20), -rowPitch, 1e-9);
    EXPECT_EQ(holes[194]->text(10), "26.0");
    EXPECT_NEAR(holes[194]->number(20), -8 * rowPitch, 1e-9);

    // The whole layout is symmetric about both axes.
    for (const Dxf::Entity* hole : holes) {
        const double x = hole->number(10);
        const double y = hole->number(20);
        // Counts the holes at (-x, -y), where a half turn about the centre takes this one. The
        // centre hole is its own twin, so the inner loop must not skip the hole being looked at.
        int twins = 0;
        for (const Dxf::Entity* other : holes)
            if (std::abs(other->number(10) + x) < 1e-9 && std::abs(other->number(20) + y) < 1e-9)
                ++twins;
        EXPECT_EQ(twins, 1) << x << ' ' << y;
    }
}

TEST(DxfWriter, DeclaresTheChosenUnitWithoutConvertingTheLengths)
{
    FabricationRun run;
    // These sizes are exact in binary, so the texts below can be exact too: the pitch is 0.25 +
    // 0.125 = 0.375 and the hole radius 0.25 / 2 = 0.125.
    ASSERT_EQ(run.run(Arrangement::Concentric, "8", "0,25", "0,125"), "");
    struct Case {
        LengthUnit unit;
        const char* insunits;
        const char* measurement;
    };
    const Case cases[] = {{LengthUnit::Millimetre, "4", "1"}, {LengthUnit::Inch, "1", "0"}};
    for (const Case& c : cases) {
        const Dxf dxf(dxfBytes(run.model(), c.unit));
        EXPECT_EQ(dxf.header.at("$INSUNITS").at(0).code, 70);
        EXPECT_EQ(dxf.header.at("$INSUNITS").at(0).value, c.insunits);
        EXPECT_EQ(dxf.header.at("$MEASUREMENT").at(0).value, c.measurement);
        // The plate is centred on the origin, so the drawing reaches as far as its radius, 8 / 2 =
        // 4.
        EXPECT_EQ(dxf.header.at("$EXTMAX").at(0).value, "4.0");
        EXPECT_EQ(dxf.onLayer("CIRCLE", "PLAQUE").at(0)->text(40), "4.0");
        EXPECT_EQ(dxf.onLayer("CIRCLE", "TROUS").at(1)->text(10), "0.375");
        EXPECT_EQ(dxf.onLayer("CIRCLE", "TROUS").at(1)->text(40), "0.125");
    }
}

TEST(DxfWriter, WritesNothingForAModelThatCannotBeExported)
{
    FabricationRun run;
    // The gap of -5 cancels the diameter of 5; the pitch is then 0 and the run stops with an
    // error.
    ASSERT_NE(run.run(Arrangement::Concentric, "200", "5", "-5"), "");
    // EXPECT_THROW would not do here, because the message is checked as well: it must be the
    // model's own problem text.
    try {
        dxfBytes(run.model(), LengthUnit::Millimetre);
        FAIL() << "a failed run was exported";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), run.model().problem);
    }
}

} // namespace
