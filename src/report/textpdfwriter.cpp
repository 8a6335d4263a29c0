/*
 * Turns a laid-out report into PDF bytes and hands them to the caller's sink in file order.
 * `writeTextPdf` first settles the font and has the line setter learn the labels and table lines,
 * so that a refusal comes before the first byte. It then writes the catalog, info and font
 * objects, has TBB threads make the page contents in batches, and writes each batch from the
 * calling thread. The page tree and the cross-reference table come last. `PdfOutput` ties the
 * steps together: it records where each object starts, so objects need not be written in the order
 * of their numbers.
 */
#include "textpdfwriter.h"

// Before Qt, whose emit macro would break it.
#include <oneapi/tbb/parallel_for.h>

#include "fontmeasure.h"
#include "lineshaper.h"
#include "pagetexts.h"
#include "pdflinesetter.h"
#include "pdfsyntax.h"
#include "reportgeometry.h"
#include "truetypefont.h"

#include "engine/error.h"
#include "report/reportmessages.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cercles::report {

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so a length of 25.4 mm becomes 72 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPaperWidthPt = kPaperWidthMm * kPointsPerMm;
constexpr double kPaperHeightPt = kPaperHeightMm * kPointsPerMm;

// Pages made at once by the threads before the calling thread writes them: enough to keep
// every core busy, few enough that memory stays small whatever the page count.
constexpr std::size_t kPagesPerBatch = 256;

// Object numbers: the document's own objects, then a page and its content stream for each
// page.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kFont = 3;
constexpr int kFontDescriptor = 4;
constexpr int kFontFile = 5;
constexpr int kInfo = 6;
constexpr int kFirstPageObject = 7;

// Page 0 is object 7 with its content stream in 8, page 1 is object 9 with its stream in 10. The
// stream's number is always the page's plus one, which `writePages` relies on.
int pageObject(std::size_t page)
{
    return kFirstPageObject + 2 * static_cast<int>(page);
}

std::string deflated(std::string_view bytes)
{
    // `compressBound` gives the largest size the result can take. `compress2` then overwrites
    // `size` with the length really used, and the string is cut to it, since the stream's /Length
    // is taken from the string.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw Error(std::string(messages::kPageNotCompressed));
    out.resize(size);
    return out;
}

// Counts the bytes as they go, for the cross-reference table.
class PdfOutput {
public:
    // One slot more than there are objects, so that an object's number is its index; slot 0
    // belongs to the table's free entry.
    PdfOutput(const PdfSink& write, std::size_t objectCount)
        : write_(write), offsets_(objectCount + 1, 0)
    {
    }

    // Output must go through here: bytes sent to the sink by another way would shift the recorded
    // offsets and the startxref value.
    void put(std::string_view bytes)
    {
        write_(bytes);
        written_ += bytes.size();
    }

    // Must come just before the object's first byte. Each number up to the object count needs one
    // call before `finish`, which writes an offset for each slot.
    void beginObject(int number)
    {
        offsets_[static_cast<std::size_t>(number)] = written_;
        put(std::to_string(number) + " 0 obj\n");
    }

    // `dictionary` is either empty or whole lines ending in a newline, as /Length follows it
    // directly. /Length counts `data` alone, not the newline put before endstream.
    void streamObject(int number, const std::string& dictionary, std::string_view data)
    {
        beginObject(number);
        put("<<\n" + dictionary + "/Length " + std::to_string(data.size()) + "\n>>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
    }

    // Call last: the table lists the offsets gathered so far, and startxref must point at the word
    // xref, so the position is taken before the table is put.
    void finish(int root, int info)
    {
        const std::size_t xref = written_;
        std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n";
        table += "0000000000 65535 f \n";
        char entry[32];
        for (std::size_t i = 1; i < offsets_.size(); ++i) {
            // Each entry has to be exactly 20 bytes, because readers find entry n by
            // multiplication: 10 digits, a space, 5 digits, a space, n, a space and the newline.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[i]);
            table += entry;
        }
        table += "trailer\n<<\n/Size " + std::to_string(offsets_.size()) + "\n/Root " +
                 std::to_string(root) + " 0 R\n/Info " + std::to_string(info) +
                 " 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        put(table);
    }

private:
    // Held by reference, so the sink must outlive this object.
    const PdfSink& write_;
    std::vector<std::size_t> offsets_;
    std::size_t written_ = 0;
};

void writeFont(PdfOutput& out, const TrueTypeFont& font, const PdfLineSetter& setter)
{
    // PDF font metrics are in thousandths of an em, whatever the font's own grid: with 2048 units
    // per em, 1024 units become 500.
    const double toThousandths = 1000.0 / font.unitsPerEm();
    const auto scaled = [&](int units) {
        std::string text;
        appendPdfNumber(text, units * toThousandths, 0);
        return text;
    };
    std::string widths;
    // The 224 widths must match /FirstChar 32 and /LastChar 255 one for one. Lines break after
    // codes 47, 63 and so on, to keep them short.
    for (int code = 32; code <= 255; ++code) {
        appendPdfNumber(widths, setter.widths()[static_cast<std::size_t>(code)]);
        widths += code % 16 == 15 ? '\n' : ' ';
    }
    out.beginObject(kFont);
    out.put("<<\n/Type /Font\n/Subtype /TrueType\n/BaseFont /" + font.postScriptName() +
            "\n/FirstChar 32\n/LastChar 255\n/Widths [" + widths + "]\n/Encoding /WinAnsiEncoding"
            "\n/FontDescriptor " + std::to_string(kFontDescriptor) + " 0 R\n>>\nendobj\n");

    const std::array<int, 4>& box = font.boundingBox();
    out.beginObject(kFontDescriptor);
    out.put("<<\n/Type /FontDescriptor\n/FontName /" + font.postScriptName() +
            "\n/Flags 32\n/FontBBox [" + scaled(box[0]) + " " + scaled(box[1]) + " " +
            scaled(box[2]) + " " + scaled(box[3]) + "]\n/ItalicAngle 0\n/Ascent " +
            scaled(font.ascender()) + "\n/Descent " + scaled(font.descender()) +
            "\n/CapHeight " + scaled(font.capHeight()) + "\n/StemV 80\n/FontFile2 " +
            std::to_string(kFontFile) + " 0 R\n>>\nendobj\n");

    // /Length1 is the size of the font file before compression; `streamObject` adds /Length, the
    // size after it.
    out.streamObject(kFontFile,
                     "/Length1 " + std::to_string(font.fileBytes().size()) +
                         "\n/Filter /FlateDecode\n",
                     deflated(font.fileBytes()));
}

// The pieces every page needs, shared read-only by the threads.
struct PageMaker {
    // References to objects owned by `writeTextPdf`, which must stay alive and unchanged while the
    // threads work.
    const ReportContent& content;
    const ReportLayout& layout;
    const PdfLineSetter& setter;
    std::string selectFont;
    double ascentPt;
    bool compressed;

    // Runs on several threads at once, so it only reads the members and builds its result in a
    // local string.
    std::string contentStream(std::size_t pageIndex) const
    {
        std::string out = "BT\n" + selectFont;
        forEachPageText(content, layout, pageIndex,
                        [&](double leftMm, double topMm, std::string_view text) {
                            // Tm sets the whole text matrix, so each text is placed from the
                            // page's corner and not from the text before it.
                            out += "1 0 0 1 ";
                            appendPdfNumber(out, leftMm * kPointsPerMm);
                            out.push_back(' ');
                            appendPdfNumber(out, kPaperHeightPt - topMm * kPointsPerMm - ascentPt);
                            out += " Tm\n";
                            setter.appendShowText(out, text);
                        });
        out += "ET\n";
        return compressed ? deflated(out) : out;
    }
};

// Has to finish before the font is written, as `writeFont` prints the setter's widths, and before
// the threads share the setter. Stops at the first text the setter refuses.
bool learnAll(PdfLineSetter& setter, const ReportContent& content)
{
    for (const std::string& label : content.labels)
        if (!setter.learn(label))
            return false;
    for (const LineStore* table : {&content.rings, &content.coordinates})
        for (std::size_t i = 0; i < table->size(); ++i)
            if (!setter.learn(table->line(i)))
                return false;
    return true;
}

// A page's dictionary up to its content stream's object number.
std::string pageDictionaryHead()
{
    // The same for each page, so it is built once; the caller adds the content stream's number and
    // closes the dictionary. The name /F1 must be the one the content streams select.
    std::string mediaBox = "[0 0 ";
    appendPdfNumber(mediaBox, kPaperWidthPt);
    mediaBox.push_back(' ');
    appendPdfNumber(mediaBox, kPaperHeightPt);
    mediaBox.push_back(']');
    return "<<\n/Type /Page\n/Parent " + std::to_string(kPageTree) + " 0 R\n/MediaBox " +
           mediaBox + "\n/Resources <<\n/Font <<\n/F1 " + std::to_string(kFont) +
           " 0 R\n>>\n>>\n/Contents ";
}

void writeDocumentHead(PdfOutput& out, const TrueTypeFont& font, const PdfLineSetter& setter)
{
    // The comment line of bytes above 127 tells programs that move the file to treat it as binary.
    out.put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    out.beginObject(kCatalog);
    out.put("<<\n/Type /Catalog\n/Pages " + std::to_string(kPageTree) + " 0 R\n>>\nendobj\n");
    out.beginObject(kInfo);
    out.put("<<\n/Title (Impression)\n/Creator (Cercles)\n>>\nendobj\n");
    writeFont(out, font, setter);
}

// Makes the pages in batches on the threads and writes each batch in page order; false when
// `progress` stops the writing.
bool writePages(PdfOutput& out, const PageMaker& maker, std::size_t pageCount,
                const ReportProgress& progress)
{
    const std::string dictionaryHead = pageDictionaryHead();
    const std::string streamFilter = maker.compressed ? "/Filter /FlateDecode\n" : "";
    // One slot for each page of a batch, reused by the next batch.
    std::vector<std::string> streams(std::min(kPagesPerBatch, pageCount));
    // 600 pages make batches of 256, 256 and 88.
    for (std::size_t first = 0; first < pageCount; first += kPagesPerBatch) {
        const std::size_t count = std::min(kPagesPerBatch, pageCount - first);
        // Each index writes its own slot only, so no lock is needed, and the call returns once the
        // whole batch is made.
        tbb::parallel_for(std::size_t{0}, count, [&](std::size_t i) {
            streams[i] = maker.contentStream(first + i);
        });
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t page = first + i;
            const int number = pageObject(page);
            out.beginObject(number);
            out.put(dictionaryHead + std::to_string(number + 1) + " 0 R\n>>\nendobj\n");
            out.streamObject(number + 1, streamFilter, streams[i]);
            // Swapping with an empty string gives the page's memory back at once, where `clear`
            // could keep the capacity.
            std::string().swap(streams[i]);
            // Told after the page is written, counting from 1. A false answer stops the writing
            // even after the last page, which leaves out the page tree and the table.
            if (progress && !progress(page + 1, pageCount))
                return false;
        }
    }
    return true;
}

void writePageTree(PdfOutput& out, std::size_t pageCount)
{
    out.beginObject(kPageTree);
    std::string tree = "<<\n/Type /Pages\n/Kids [";
    for (std::size_t page = 0; page < pageCount; ++page) {
        // Kids are listed in page order as objects 7, 9, 11 and so on; the content streams between
        // them are reached from their pages.
        tree += std::to_string(pageObject(page)) + " 0 R";
        tree += page % 8 == 7 ? '\n' : ' ';
    }
    tree += "]\n/Count " + std::to_string(pageCount) + "\n>>\nendobj\n";
    out.put(tree);
}

} // namespace

std::optional<bool> writeTextPdf(const PdfSink& write, const ReportContent& content,
                                 const ReportLayout& layout, const ReportProgress& progress,
                                 bool compressed)
{
    if (layout.pages.empty())
        return std::nullopt;

    // The font as Qt resolves it for a page at the layout's resolution, which is how
    // QPdfWriter would draw it.
    QImage device(1, 1, QImage::Format_RGB32);
    // Qt takes the resolution in dots per metre as a whole number, hence the rounding: 1200 dpi is
    // 47244.09, so 47244.
    const int dotsPerMetre = static_cast<int>(kReferenceDotsPerInch / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&device);
    painter.setFont(reportFont());
    const QFont font = painter.font();
    const double ascentPixels = QFontMetricsF(font, &device).ascent();
    painter.end();

    LineShaper shaper(font, &device);
    if (!shaper.drawsAsGlyph(u'0'))
        return std::nullopt;
    // A font without TrueType outlines (a CFF font chosen by fontconfig, say) is left to Qt's
    // engine, which embeds any font.
    std::optional<TrueTypeFont> outlines;
    // Built inside an optional so that the font outlives the try block. Only `Error` means a font
    // this writer cannot embed; other exceptions go on to the caller.
    try {
        outlines.emplace(shaper.rawFont());
    } catch (const Error&) {
        return std::nullopt;
    }
    const TrueTypeFont& trueType = *outlines;
    // Qt draws the font at a whole number of device pixels (167 for 10 pt at 1200 dpi), and
    // so does the PDF, to put the same glyphs at the same places.
    const double emPixels = shaper.rawFont().pixelSize();
    PdfLineSetter setter(shaper, trueType, emPixels);
    if (!learnAll(setter, content))
        return std::nullopt;

    const std::size_t pageCount = layout.pages.size();
    // The highest object number: with 3 pages, `pageObject(3)` is 13, so 12 objects, the 6 of the
    // document and 2 for each page.
    PdfOutput out(write, static_cast<std::size_t>(pageObject(pageCount)) - 1);
    writeDocumentHead(out, trueType, setter);

    std::string selectFont = "/F1 ";
    // Device pixels turned back into points: 167 pixels at 1200 dpi give 10.02 pt, not the nominal
    // 10.
    appendPdfNumber(selectFont, emPixels * 72.0 / kReferenceDotsPerInch, 4);
    selectFont += " Tf\n";
    const PageMaker maker{content, layout, setter, std::move(selectFont),
                          ascentPixels * 72.0 / kReferenceDotsPerInch, compressed};
    if (!writePages(out, maker, pageCount, progress))
        return false;
    writePageTree(out, pageCount);
    out.finish(kCatalog, kInfo);
    return true;
}

} // namespace cercles::report
