#include "reportoutput.h"

#include "fontmeasure.h"
#include "reportexports.h"
#include "reportfile.h"
#include "reportlayout.h"
#include "reportprinting.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "fileio/atomicfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace cercles::report {

std::optional<ReportFormat> formatForPath(std::string_view path)
{
    std::string extension = std::filesystem::path(path).extension().string();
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
    case ReportFormat::Pdf:
        return reportPdfBytes(content);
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
    const std::optional<ReportFormat> format = formatForPath(path);
    if (!format)
        throw Error(messages::unknownReportFormat(path, kReportFileExtension));
    return writeReport(path, content, *format);
}

bool writeReport(const std::string& path, const ReportContent& content, ReportFormat format,
                 const ReportProgress& progress)
{
    // Pages are not yet written one by one: the whole file is made, then reported done.
    const std::string bytes = reportBytes(content, format);
    if (progress && !progress(1, 1))
        return false;
    writeFileReplacing(path, bytes);
    return true;
}

} // namespace cercles::report
