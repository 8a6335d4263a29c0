#pragma once

#include "reportcontent.h"
#include "reportprogress.h"

#include <optional>
#include <string>
#include <string_view>

namespace cercles::report {

enum class ReportFormat { Saved, Text, Csv, Html, Pdf };

// The format a file name's extension asks for (case ignored): .rapport, .txt, .csv,
// .html or .htm, .pdf.
std::optional<ReportFormat> formatForPath(std::string_view path);

// The file's bytes in that format, laid out as the preview shows the report.
std::string reportBytes(const ReportContent& content, ReportFormat format);

// Writes the report to `path` in the format its extension asks for; the file is replaced
// only once complete. Raises Error (in French) for an unknown extension or a failed write.
// Returns false, leaving the destination as it was, when `progress` stopped it.
bool writeReport(const std::string& path, const ReportContent& content);
bool writeReport(const std::string& path, const ReportContent& content, ReportFormat format,
                 const ReportProgress& progress = {});

} // namespace cercles::report
