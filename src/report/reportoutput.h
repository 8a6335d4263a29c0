#pragma once

#include "report/reportcontent.h"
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

// Writes the report to `path` in the format its extension asks for, streaming it into the
// file, which replaces the destination only once complete. Raises Error (in French) for an
// unknown extension or a failed write. `progress` is told after each page of the text, CSV,
// HTML and PDF formats, and after each block of a megabyte of the saved format; when it
// returns false the work stops there, the destination is left as it was and no other file
// remains. Nothing here needs the GUI thread: with its own copy of the content it may run on
// a worker thread, `progress` then being called on that thread.
bool writeReport(const std::string& path, const ReportContent& content);
bool writeReport(const std::string& path, const ReportContent& content, ReportFormat format,
                 const ReportProgress& progress = {});

} // namespace cercles::report
