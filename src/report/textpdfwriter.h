#pragma once

#include "report/reportcontent.h"
#include "reportlayout.h"
#include "reportprogress.h"

#include <functional>
#include <optional>
#include <string_view>

namespace cercles::report {

// Takes the PDF's bytes in order; may raise Error, which stops the writing.
using PdfSink = std::function<void(std::string_view bytes)>;

// Writes the report as a PDF 1.4 document of its own making, far quicker than Qt's PDF
// engine on long reports: A4 portrait, every page's lines at their layout places in the
// report font (a TrueType font with WinAnsiEncoding, embedded whole), each glyph where Qt
// draws it, one compressed content stream a page. `layout` must be laid out at
// kReferenceDotsPerInch. Pages are made on several threads, but written, and `progress`
// told, in page order on the calling thread; a stop leaves the document unfinished.
//
// Returns nothing, having written nothing, when some text is beyond that font (a character
// outside printable Latin-1, a ligature, a fallback font): Qt's PDF engine is then the one to
// write the report. `compressed` false leaves the content streams readable, for checking.
std::optional<bool> writeTextPdf(const PdfSink& write, const ReportContent& content,
                                 const ReportLayout& layout, const ReportProgress& progress = {},
                                 bool compressed = true);

} // namespace cercles::report
