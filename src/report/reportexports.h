#pragma once

#include "engine/csvfield.h"

#include "report/reportcontent.h"
#include "reportlayout.h"

#include <cstddef>
#include <functional>
#include <string>

namespace cercles::report {

// An export in the order it is written: the bytes before the first page, then those of each
// page in turn, then the bytes after the last, so that a long report streams into its file a
// page at a time. The pieces refer to the content and layout they were made from, which must
// outlive them.
struct ExportPieces {
    std::string start;
    std::function<void(std::size_t pageIndex, std::string& out)> appendPage;
    std::string end;
};

ExportPieces textPieces(const ReportContent& content, const ReportLayout& layout);
ExportPieces csvPieces(const ReportContent& content, const ReportLayout& layout);
ExportPieces htmlPieces(const ReportContent& content, const ReportLayout& layout);

// Plain UTF-8 text: the printed lines page by page, in order. A page holds its header line
// (the three captions separated by two blanks), then each table part on it after an empty
// line; a form feed starts every page after the first. Lines end with LF.
std::string reportText(const ReportContent& content, const ReportLayout& layout);

// CSV (RFC 4180, separator ","), UTF-8, records ended by CR LF: one record a printed line,
// in printing order; a header line has the three captions as fields, a table line is one
// field. Fields holding a comma, a double quote or a line break are quoted.
std::string reportCsv(const ReportContent& content, const ReportLayout& layout);

// One standalone UTF-8 HTML page: a section a printed page, each with its header and the
// table lines it holds, all text escaped.
std::string reportHtml(const ReportContent& content, const ReportLayout& layout);

std::string htmlEscaped(std::string_view text);

} // namespace cercles::report
