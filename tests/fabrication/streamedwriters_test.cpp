/*
 * Checks the DXF, SVG and CSV writers in their streamed form, which hands the file on piece by
 * piece through a ByteWriter. The joined pieces must equal what the whole-file function returns
 * for the same model and unit.
 */
#include "fabricationrun.h"

#include "engine/error.h"
#include "fabrication/dxfwriter.h"
#include "fabrication/holecsv.h"
#include "fabrication/svgwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cercles;

using StreamedWriter = void (*)(const FabricationModel&, LengthUnit, const ByteWriter&);
using WholeWriter = std::string (*)(const FabricationModel&, LengthUnit);

// Each writer hands its file on in bounded pieces that add up to the whole file, byte for byte.
TEST(StreamedWriters, PiecesAddUpToTheWholeFile)
{
    FabricationRun run;
    // A pitch of 2 + 0 in a plate of 200 gives thousands of holes, enough output to need several
    // pieces.
    ASSERT_EQ(run.run(Arrangement::Honeycomb, "200", "2", "0"), "");
    ASSERT_GT(run.model().holes.size(), 5000u);
    struct Case {
        const char* what;
        StreamedWriter streamed;
        WholeWriter whole;
    };
    for (const Case& c : {Case{"dxf", writeDxf, dxfBytes}, Case{"svg", writeSvg, svgBytes},
                          Case{"csv", writeHoleCsv, holeCsvBytes}}) {
        std::vector<std::string> pieces;
        // A piece is only a view, which may not outlive the call, so its bytes are copied.
        c.streamed(run.model(), LengthUnit::Inch,
                   [&](std::string_view piece) { pieces.emplace_back(piece); });
        std::string joined;
        std::size_t largest = 0;
        for (const std::string& piece : pieces) {
            joined += piece;
            largest = std::max(largest, piece.size());
        }
        EXPECT_EQ(joined, c.whole(run.model(), LengthUnit::Inch)) << c.what;
        EXPECT_GT(pieces.size(), 3u) << c.what;
        // The limit is 2^17 = 131072 bytes. Together with the number of pieces, it catches a
        // writer that gathers the whole file before handing it on.
        EXPECT_LT(largest, std::size_t{1} << 17) << c.what;
    }
}

TEST(StreamedWriters, NothingIsHandedOnForAModelThatCannotBeExported)
{
    FabricationRun run;
    ASSERT_NE(run.run(Arrangement::Concentric, "200", "5", "-5"), "");
    for (const StreamedWriter writer : {writeDxf, writeSvg, writeHoleCsv}) {
        // An exception after the first piece would leave the receiver with part of a file, so the
        // refusal has to come before any output.
        bool written = false;
        const ByteWriter noteWritten = [&](std::string_view) { written = true; };
        EXPECT_THROW(writer(run.model(), LengthUnit::Millimetre, noteWritten), Error);
        EXPECT_FALSE(written);
    }
}

} // namespace
