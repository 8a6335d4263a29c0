/*
 * Turns a report into one of five formats, either as bytes in memory or as a file on disk. For a
 * file, writeReport opens one AtomicFile and hands it to writeSaved, writePages or writePdf, and
 * commits it only when that writer returns true. False means that the progress callback stopped
 * the work, while failures travel as exceptions. The saved format needs no layout; the others are
 * laid out with FontMeasure first.
 */
#include "reportoutput.h"

#include "qtsupport/fontcheck.h"

#include "atomicfiledevice.h"
#include "fontmeasure.h"
#include "reportexports.h"
#include "reportfile.h"
#include "reportlayout.h"
#include "reportprinting.h"
#include "textpdfwriter.h"

#include "engine/error.h"
#include "fileio/atomicfile.h"
#include "report/reportmessages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace cercles::report {

// Only the last extension counts, so "essai.txt.PDF" gives Pdf. A name that is nothing but ".pdf"
// has no extension for std::filesystem and gives nullopt.
std::optional<ReportFormat> formatForPath(std::string_view path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of an accented letter can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "." + std::string(kReportFileExtension))
        return ReportFormat::Saved;
    if (extension == ".txt")
        return ReportFormat::Text;
    if (extension == ".csv")
        return ReportFormat::Csv;
    if (extension == ".html" || extension == ".htm")
        return ReportFormat::Html;
    if (extension == ".pdf")
        return ReportFormat::Pdf;
    return std::nullopt;
}

std::string reportBytes(const ReportContent& content, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Saved:
        return reportFileBytes(content);
    case ReportFormat::Pdf: {
        std::string bytes;
        // The test asks whether the optional holds a value, not what the value is. When it is
        // empty, the pieces gathered in `bytes` are dropped and Qt's engine draws the whole
        // document instead.
        if (writeTextPdf([&](std::string_view piece) { bytes.append(piece); }, content,
                         layOutReport(content, FontMeasure())))
            return bytes;
        return paintedReportPdfBytes(content);
    }
    // These three leave the switch to share the one layout made below it.
    case ReportFormat::Text:
    case ReportFormat::Csv:
    case ReportFormat::Html:
        break;
    }
    const ReportLayout layout = layOutReport(content, FontMeasure());
    if (format == ReportFormat::Text)
        return reportText(content, layout);
    if (format == ReportFormat::Csv)
        return reportCsv(content, layout);
    return reportHtml(content, layout);
}

bool writeReport(const std::string& path, const ReportContent& content)
{
    // The extension is settled before an AtomicFile exists, so an unknown one raises Error without
    // touching the destination.
    const std::optional<ReportFormat> format = formatForPath(path);
    if (!format)
        throw Error(messages::unknownReportFormat(path, kReportFileExtension));
    return writeReport(path, content, *format);
}

namespace {

// The saved format is not paged: it is written in blocks of this many bytes, each a step.
constexpr std::size_t kSavedStepBytes = std::size_t{1} << 20;

bool writeSaved(AtomicFile& file, const ReportContent& content, const ReportProgress& progress)
{
    const std::string bytes = reportFileBytes(content);
    // Rounds up to whole blocks: 2,500,000 bytes give 3 steps, the last of 402,848 bytes, where
    // substr cuts the count to what is left. The minimum of 1 keeps at least one write and one
    // progress call.
    const std::size_t steps = std::max<std::size_t>(1, (bytes.size() + kSavedStepBytes - 1) /
                                                           kSavedStepBytes);
    for (std::size_t step = 0; step < steps; ++step) {
        file.write(std::string_view(bytes).substr(step * kSavedStepBytes, kSavedStepBytes));
        // The callback is asked after the last block too, so a false at that point still leaves
        // the file uncommitted.
        if (progress && !progress(step + 1, steps))
            return false;
    }
    return true;
}

// Keeps one page of output in memory at a time, whatever the length of the report. The order is
// fixed: the opening piece, the pages by rising index, then the closing piece, which a stopped job
// never writes.
bool writePages(AtomicFile& file, const ReportContent& content, ReportFormat format,
                const ReportProgress& progress)
{
    const ReportLayout layout = layOutReport(content, FontMeasure());
    const ExportPieces pieces = format == ReportFormat::Text ? textPieces(content, layout)
                                : format == ReportFormat::Csv ? csvPieces(content, layout)
                                                              : htmlPieces(content, layout);
    const std::size_t pageCount = layout.pages.size();
    std::string page;
    file.write(pieces.start);
    for (std::size_t p = 0; p < pageCount; ++p) {
        page.clear();
        pieces.appendPage(p, page);
        file.write(page);
        if (progress && !progress(p + 1, pageCount))
            return false;
    }
    file.write(pieces.end);
    return true;
}

bool writePdf(AtomicFile& file, const ReportContent& content, const ReportProgress& progress)
{
    requireLoadedFont(reportFont(), "du rapport");
    // An optional holding false still counts as true in this condition. A job stopped by
    // `progress` is therefore returned as stopped, and only an empty optional goes on to Qt's
    // engine.
    if (const std::optional<bool> complete =
            writeTextPdf([&](std::string_view piece) { file.write(piece); }, content,
                         layOutReport(content, FontMeasure()), progress))
        return *complete;

    // Text beyond the PDF writer's font: Qt's engine embeds whatever fonts it draws it with.
    AtomicFileDevice device(file);
    bool complete = false;
    try {
        complete = paintReportPdf(device, content, progress);
    } catch (const Error&) {
        // A printing error that only follows from a failed write says less than the write's.
        device.throwIfFailed();
        throw;
    }
    // Asked again after a normal return, since painting can come to its end without raising
    // although a write failed; the result must not reach commit in that case.
    device.throwIfFailed();
    return complete;
}

} // namespace

bool writeReport(const std::string& path, const ReportContent& content, ReportFormat format,
                 const ReportProgress& progress)
{
    // Without commit, the file's destructor leaves the destination as it was.
    AtomicFile file(path);
    // Stays false unless a writer reports completion, so a format value that matches no case
    // commits nothing.
    bool complete = false;
    switch (format) {
    case ReportFormat::Saved:
        complete = writeSaved(file, content, progress);
        break;
    case ReportFormat::Pdf:
        complete = writePdf(file, content, progress);
        break;
    case ReportFormat::Text:
    case ReportFormat::Csv:
    case ReportFormat::Html:
        complete = writePages(file, content, format, progress);
        break;
    }
    if (!complete)
        return false;
    file.commit();
    return true;
}

} // namespace cercles::report
