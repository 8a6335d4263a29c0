/*
 * Turns a laid-out report into plain text, CSV or HTML, a page at a time. The three piece builders
 * prepare the page header once and store a function that appends one page by walking the slices
 * the layout gives it, fetching the lines from the content's tables. The functions returning a
 * whole string run those same pieces through joined, so both ways of exporting give the same
 * bytes.
 */
#include "reportexports.h"

namespace cercles::report {

namespace {

template <typename LineSink>
void forEachSliceLine(const ReportContent& content, const TableSlice& slice, LineSink sink)
{
    const LineStore& lines = content.table(slice.table);
    for (std::size_t i = 0; i < slice.lineCount; ++i)
        sink(lines.line(slice.firstLine + i));
}

} // namespace

// Going byte by byte is enough for UTF-8: the five characters replaced are ASCII, and multi-byte
// sequences hold no ASCII bytes. The input is read once, so the ampersands written by a
// replacement are not escaped again.
std::string htmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

std::string joined(const ExportPieces& pieces, std::size_t pageCount)
{
    // The page function only appends, so the pages must be asked for in order; with no pages, just
    // the start and the end remain.
    std::string out = pieces.start;
    for (std::size_t p = 0; p < pageCount; ++p)
        pieces.appendPage(p, out);
    out += pieces.end;
    return out;
}

} // namespace

ExportPieces textPieces(const ReportContent& content, const ReportLayout& layout)
{
    std::string header;
    for (const std::string& label : content.labels) {
        // An empty caption is skipped along with its separator: A, empty, C gives A, two blanks,
        // C.
        if (label.empty())
            continue;
        if (!header.empty())
            header += "  ";
        header += label;
    }
    ExportPieces pieces;
    // The header is copied into the function because this local is gone by the time a page is
    // appended; content and layout are held by reference.
    pieces.appendPage = [&content, &layout, header](std::size_t p, std::string& out) {
        if (p > 0)
            out += '\f';
        out += header;
        out += '\n';
        for (const TableSlice& slice : layout.pages[p].slices) {
            // Without this test, a slice holding no lines would leave a stray empty line on the
            // page.
            if (slice.lineCount == 0)
                continue;
            out += '\n';
            forEachSliceLine(content, slice, [&](std::string_view line) {
                out += line;
                out += '\n';
            });
        }
    };
    return pieces;
}

std::string reportText(const ReportContent& content, const ReportLayout& layout)
{
    return joined(textPieces(content, layout), layout.pages.size());
}

ExportPieces csvPieces(const ReportContent& content, const ReportLayout& layout)
{
    std::string header;
    // Unlike the text export, an empty caption keeps its place here, so the header record has
    // three fields whatever the captions are.
    for (std::size_t i = 0; i < content.labels.size(); ++i) {
        if (i > 0)
            header += ',';
        header += csvField(content.labels[i]);
    }
    header += "\r\n";
    ExportPieces pieces;
    // The header record is repeated on each page, and a slice without lines adds no record.
    pieces.appendPage = [&content, &layout, header](std::size_t p, std::string& out) {
        out += header;
        for (const TableSlice& slice : layout.pages[p].slices)
            forEachSliceLine(content, slice, [&](std::string_view line) {
                out += csvField(line);
                out += "\r\n";
            });
    };
    return pieces;
}

std::string reportCsv(const ReportContent& content, const ReportLayout& layout)
{
    return joined(csvPieces(content, layout), layout.pages.size());
}

ExportPieces htmlPieces(const ReportContent& content, const ReportLayout& layout)
{
    ExportPieces pieces;
    pieces.start =
        "<!DOCTYPE html>\n"
        "<html lang=\"fr\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<title>Impression</title>\n"
        "<style>\n"
        "body { font-family: Arial, \"Liberation Sans\", sans-serif; font-size: 10pt; "
        "color: #000; background: #fff; }\n"
        "section.page { margin: 0 0 2em 0; }\n"
        "section.page + section.page { break-before: page; }\n"
        "p.entete { margin: 0.5em 0; }\n"
        "p.entete span { display: inline-block; min-width: 10em; margin-right: 1em; }\n"
        "pre { font-family: inherit; font-size: inherit; margin: 0.5em 0 0.5em 1em; }\n"
        "</style>\n"
        "</head>\n"
        "<body>\n";
    std::string header = "<p class=\"entete\">";
    for (const std::string& label : content.labels)
        header += "<span>" + htmlEscaped(label) + "</span>";
    header += "</p>\n";
    pieces.appendPage = [&content, &layout, header](std::size_t p, std::string& out) {
        // Page indexes start at 0 but ids at 1, so index 0 gets the id page-1.
        out += "<section class=\"page\" id=\"page-" + std::to_string(p + 1) + "\">\n";
        out += header;
        for (const TableSlice& slice : layout.pages[p].slices) {
            if (slice.lineCount == 0)
                continue;
            // The newline after <pre> is dropped by browsers, so an empty first line is kept.
            out += slice.table == Table::Rings ? "<pre class=\"anneaux\">\n"
                                               : "<pre class=\"coordonnees\">\n";
            // Line feeds go between lines, not after them: three lines get two, and the closing
            // tag directly follows the last line.
            bool first = true;
            forEachSliceLine(content, slice, [&](std::string_view line) {
                if (!first)
                    out += '\n';
                first = false;
                out += htmlEscaped(line);
            });
            out += "</pre>\n";
        }
        out += "</section>\n";
    };
    pieces.end = "</body>\n</html>\n";
    return pieces;
}

std::string reportHtml(const ReportContent& content, const ReportLayout& layout)
{
    return joined(htmlPieces(content, layout), layout.pages.size());
}

} // namespace cercles::report
