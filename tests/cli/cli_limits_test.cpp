// The command-line tool held to the limits a system can set: a short address space, few
// descriptors, a display platform that cannot start. Each run ends with a message and
// status 1, or completes quietly; never an abort, and never a file cut short.
#include "support/clirunner.h"

#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace cercles::testing;
namespace fs = std::filesystem;

class CliUnderLimits : public ScratchFolderTest {
protected:
    CliUnderLimits() : ScratchFolderTest("cercles-limits-") {}

    CliResult run(const std::vector<std::string>& arguments, CliLimits limits = {},
                  const std::vector<std::string>& environment = {})
    {
        return runCliIn(folder.string(), arguments, limits, environment);
    }

    // Every file of the folder, each with "old" in it, as a run finds them.
    void keepOldFiles(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            std::ofstream(folder / name) << "old";
    }

    std::string text(const std::string& name) const { return readFile(folder / name); }
};

struct MemoryCase {
    std::vector<std::string> arguments;
    rlim_t megabytes;
    // The outputs the run names, each found holding "old" before it.
    std::vector<std::string> outputs;
};

class CliUnderMemoryLimit : public CliUnderLimits,
                            public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(CliUnderMemoryLimit, EndsWithAMessageOrCompletes)
{
    const MemoryCase& c = GetParam();
    keepOldFiles(c.outputs);
    const CliResult r = run(c.arguments, {c.megabytes * 1'000'000, 0});
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << "\n" << r.err;
    if (r.exitCode == 1) {
        EXPECT_NE(r.err.find("Mémoire insuffisante."), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("std::"), std::string::npos) << r.err;
    // Each output is either as it was or whole.
    for (const std::string& name : c.outputs) {
        const std::string content = text(name);
        if (content == "old")
            continue;
        const auto ending = name.ends_with(".pdf")   ? "%%EOF\n"
                            : name.ends_with(".dxf") ? "EOF\r\n"
                            : name.ends_with(".svg") ? "</svg>\n"
                                                     : "\n";
        EXPECT_TRUE(content.ends_with(ending)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, CliUnderMemoryLimit,
    ::testing::Values(
        MemoryCase{{"--forme", "optimise", "--duree", "1", "1000", "1", "0"}, 400, {}},
        MemoryCase{{"--forme", "optimise", "--duree", "1", "1000", "1", "0"}, 200, {}},
        MemoryCase{{"--forme", "optimise", "--evaluations", "100", "--dxf", "o.dxf",
                    "--gabarit", "o.pdf", "--coordonnees", "o.txt", "300", "1", "0"},
                   200,
                   {"o.dxf", "o.pdf", "o.txt"}},
        MemoryCase{{"--forme", "nid", "--dxf", "h.dxf", "--csv", "h.csv", "2000", "1", "0"},
                   200,
                   {"h.dxf", "h.csv"}},
        MemoryCase{{"--forme", "nid", "--coordonnees", "c.txt", "2000", "1", "0"},
                   400,
                   {"c.txt"}},
        MemoryCase{{"--rapport", "r.pdf", "990", "1", "0"}, 200, {"r.pdf"}},
        MemoryCase{{"--rapport", "r.txt", "990", "1", "0"}, 300, {"r.txt"}},
        MemoryCase{{"--gabarit", "g.pdf", "500", "1", "0"}, 200, {"g.pdf"}},
        MemoryCase{{"--image", "i.png", "--svg", "s.svg", "--trace", "t.txt", "1000", "1",
                    "0"},
                   200,
                   {"s.svg", "t.txt"}},
        MemoryCase{{"--dxf", "d.dxf", "--anneaux", "a.txt", "800", "1", "0"}, 800,
                   {"d.dxf", "a.txt"}}));

// Short of descriptors, the fonts cannot be read (or Qt cannot even start): a PDF without
// its font would have no text at all, so it is a failure, and the old files stay.
TEST_F(CliUnderLimits, AFontThatCannotBeLoadedIsAFailure)
{
    bool failedOnTheFont = false;
    for (rlim_t descriptors = 4; descriptors <= 16; ++descriptors) {
        keepOldFiles({"o.pdf", "g.pdf"});
        const CliResult r = run({"--rapport", "o.pdf", "--gabarit", "g.pdf", "48", "5", "1"},
                                {0, descriptors});
        SCOPED_TRACE("descriptors " + std::to_string(descriptors) + "\n" + r.err);
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode;
        if (r.exitCode == 1) {
            EXPECT_FALSE(r.err.empty());
            EXPECT_TRUE(text("o.pdf") == "old" || text("g.pdf") == "old");
            failedOnTheFont = failedOnTheFont ||
                              r.err.find("n'a pas pu être chargée") != std::string::npos;
        }
        for (const char* name : {"o.pdf", "g.pdf"}) {
            if (text(name) != "old") {
                EXPECT_NE(text(name).find("/FontFile2"), std::string::npos) << name;
            }
        }
    }
    EXPECT_TRUE(failedOnTheFont);
}

TEST_F(CliUnderLimits, NoDisplayIsNeededWhateverThePlatformSays)
{
    // A report saved beforehand, for --ouvrir.
    ASSERT_EQ(run({"--rapport", "saved.rapport", "48", "5", "1"}).exitCode, 0);
    const fs::path runtime = folder / "tmp";
    fs::create_directories(runtime);
    const std::vector<std::vector<std::string>> runs = {
        {"--rapport", "r.txt", "48", "5", "1"},
        {"--rapport", "r.pdf", "48", "5", "1"},
        {"--rapport", "r.csv", "48", "5", "1"},
        {"--rapport", "r.html", "48", "5", "1"},
        {"--rapport", "r.rapport", "48", "5", "1"},
        {"--gabarit", "g.pdf", "--rapport", "both.pdf", "48", "5", "1"},
        {"--ouvrir", "saved.rapport", "--rapport", "o.pdf"},
    };
    for (const char* platform : {"wayland", "xcb", "nothing-of-the-kind"}) {
        for (const auto& arguments : runs) {
            const CliResult r = run(arguments, {},
                                    {std::string("QT_QPA_PLATFORM=") + platform,
                                     "WAYLAND_DISPLAY=", "DISPLAY=", "XDG_RUNTIME_DIR=",
                                     "TMPDIR=" + runtime.string()});
            EXPECT_EQ(r.exitCode, 0) << platform << " " << arguments[1] << "\n" << r.err;
            // No notice of Qt's (a missing runtime folder, a platform plugin) on a success.
            EXPECT_EQ(r.err.find("qt."), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("QStandardPaths"), std::string::npos) << r.err;
        }
    }
    // The private runtime folder goes with the run.
    EXPECT_TRUE(fs::is_empty(runtime));
}

} // namespace
