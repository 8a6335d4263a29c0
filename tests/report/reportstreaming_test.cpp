/*
 * Runs writeReport against real files in a scratch folder and checks the bytes, the progress calls
 * and what a stopped or failed write leaves behind. Test reports come from longContent, whose
 * lines depend only on the requested count, so two calls with the same count can be compared byte
 * for byte. The tests that need several progress steps share one large report. PDF bytes pass
 * through withoutCreationDate before a comparison, because the creation time differs between runs.
 * The progress callback steers the write: returning true lets it go on, returning false makes
 * writeReport return false and keep the target as it was.
 */
#include "report/fontmeasure.h"
#include "report/reportexports.h"
#include "report/reportfile.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "report/reportprinting.h"

#include "engine/error.h"

#include "support/readfile.h"
#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::report;
namespace fs = std::filesystem;

ReportContent longContent(std::size_t coordinateLines)
{
    ReportContent content;
    content.labels = {"Diam.ext.=2006", "Diam.trous=2", "Espace=0"};
    content.rings.appendLine("Cercle 1   4,00   6   60,00°");
    content.rings.appendLine("Total= 0");
    // The first column wraps after 499 while the second keeps counting: i = 500 gives "0     501
    // -13,25      0,75".
    for (std::size_t i = 0; i < coordinateLines; ++i)
        content.coordinates.appendLine(std::to_string(i % 500) + "     " + std::to_string(i + 1) +
                                       "     -13,25      0,75");
    return content;
}

// Works on its own copy and cuts from the marker through the first closing parenthesis: with the
// marker at 100 and the parenthesis at 137, 38 characters go. Text without the marker comes back
// unchanged.
std::string withoutCreationDate(std::string pdf)
{
    const std::size_t date = pdf.find("/CreationDate (");
    if (date != std::string::npos)
        pdf.erase(date, pdf.find(')', date) + 1 - date);
    return pdf;
}

// One progress call as the callback received it, kept so that the sequence can be checked after
// the write.
struct Step {
    std::size_t done;
    std::size_t count;
};

const struct FormatCase {
    const char* name;
    ReportFormat format;
} kFormats[] = {{"r.txt", ReportFormat::Text},
                {"r.csv", ReportFormat::Csv},
                {"r.html", ReportFormat::Html},
                {"r.pdf", ReportFormat::Pdf},
                {"r.rapport", ReportFormat::Saved}};

class ReportStreaming : public cercles::testing::ScratchFolderTest {
protected:
    ReportStreaming() : ScratchFolderTest("cercles-report-streaming-") {}

    // Directory order is unspecified and the names are not sorted, so compare the result only with
    // lists of at most one name.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Enough lines for several pages, and for more than one megabyte in the saved format.
const ReportContent& sharedContent()
{
    // Built on the first call and then reused by later tests in the same process, which is why it
    // is handed out as const.
    static const ReportContent content = longContent(40'000);
    return content;
}

TEST_F(ReportStreaming, StreamedFilesHoldWhatTheWholeExportsHold)
{
    const ReportContent& content = sharedContent();
    const ReportLayout layout = layOutReport(content, FontMeasure());
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {{"r.txt", reportText(content, layout)},
                 {"r.csv", reportCsv(content, layout)},
                 {"r.html", reportHtml(content, layout)},
                 {"r.rapport", reportFileBytes(content)},
                 {"r.pdf", withoutCreationDate(reportBytes(content, ReportFormat::Pdf))}};
    for (const auto& c : cases) {
        const fs::path path = folder / c.name;
        // No format is passed here, so the file name's extension has to select it.
        ASSERT_TRUE(writeReport(path.string(), content)) << c.name;
        std::string written = cercles::testing::readFile(path);
        if (path.extension() == ".pdf")
            written = withoutCreationDate(written);
        EXPECT_EQ(written.size(), c.expected.size()) << c.name;
        // Compared as a bool so that a mismatch doesn't print both files; the size check above
        // gives a readable first hint.
        EXPECT_TRUE(written == c.expected) << c.name;
    }
}

TEST_F(ReportStreaming, TellsItsProgressStepByStepUpToTheEnd)
{
    const ReportContent& content = sharedContent();
    const std::size_t pages = layOutReport(content, FontMeasure()).pages.size();
    // Rounds up to whole steps of 1 << 20 bytes: 1,500,000 bytes give 2 steps, and exactly
    // 1,048,576 give 1.
    const std::size_t savedSteps = (reportFileBytes(content).size() + (1 << 20) - 1) >> 20;
    ASSERT_GE(pages, 3u);
    ASSERT_GE(savedSteps, 2u);
    for (const FormatCase& c : kFormats) {
        std::vector<Step> steps;
        ASSERT_TRUE(writeReport((folder / c.name).string(), content, c.format,
                                [&](std::size_t done, std::size_t count) {
                                    steps.push_back({done, count});
                                    return true;
                                }))
            << c.name;
        // The saved format advances by blocks of bytes, the other formats by laid-out pages.
        const std::size_t expected = c.format == ReportFormat::Saved ? savedSteps : pages;
        ASSERT_EQ(steps.size(), expected) << c.name;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].done, i + 1) << c.name;
            EXPECT_EQ(steps[i].count, expected) << c.name;
        }
    }
}

TEST_F(ReportStreaming, AStopLeavesTheOldFileAsItWasAndNothingBeside)
{
    const ReportContent& content = sharedContent();
    for (const FormatCase& c : kFormats) {
        for (const std::size_t stopAfter : {std::size_t{1}, std::size_t{2}}) {
            const fs::path path = folder / c.name;
            {
                // The unnamed stream is destroyed at the end of this statement, so the old content
                // is flushed and closed before writeReport starts.
                std::ofstream(path, std::ios::binary) << "old content\n";
            }
            std::size_t calls = 0;
            EXPECT_FALSE(writeReport(path.string(), content, c.format,
                                     [&](std::size_t done, std::size_t) {
                                         ++calls;
                                         // With stopAfter = 2, the call for step 1 returns true
                                         // and the call for step 2 returns false, so exactly two
                                         // calls are expected.
                                         return done < stopAfter;
                                     }))
                << c.name;
            EXPECT_EQ(calls, stopAfter) << c.name;
            EXPECT_EQ(cercles::testing::readFile(path), "old content\n") << c.name;
            EXPECT_EQ(entries(), std::vector<std::string>{c.name}) << c.name;
            // Without this, the next format's check of the folder would also find this file.
            fs::remove(path);
        }
    }
}

TEST_F(ReportStreaming, AStopAtTheLastStepStillWritesNothing)
{
    const ReportContent content = longContent(10);
    const fs::path path = folder / "r.pdf";
    // False only when done reaches count, so the refusal comes after the last page and must still
    // prevent the file from appearing.
    EXPECT_FALSE(writeReport(path.string(), content, ReportFormat::Pdf,
                             [](std::size_t done, std::size_t count) { return done < count; }));
    EXPECT_TRUE(entries().empty());
}

TEST_F(ReportStreaming, AFailedPdfWriteIsAnErrorNotASuccess)
{
    // /dev/full takes the file in place and refuses every byte; the PDF is well over the
    // atomic file's buffer, so the failure reaches the device while Qt is writing.
    ASSERT_TRUE(fs::exists("/dev/full"));
    try {
        writeReport("/dev/full", sharedContent(), ReportFormat::Pdf);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Erreur d'écriture dans le flux");
    }
}

TEST_F(ReportStreaming, WritesTheSamePdfOnAWorkerThread)
{
    const ReportContent content = longContent(3'000);
    const fs::path here = folder / "here.pdf";
    const fs::path worker = folder / "worker.pdf";
    ASSERT_TRUE(writeReport(here.string(), content, ReportFormat::Pdf));
    // An exception leaving the thread function would terminate the process, so its message is
    // carried out here. The main thread reads it only after join, which makes the access free of a
    // race.
    std::string failure;
    std::thread thread([&] {
        try {
            writeReport(worker.string(), longContent(3'000), ReportFormat::Pdf);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    thread.join();
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(withoutCreationDate(cercles::testing::readFile(worker)) == withoutCreationDate(cercles::testing::readFile(here)));
}

} // namespace
