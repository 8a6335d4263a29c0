/*
 * Rebuilds a TrueType file from the tables of a `QRawFont` and reads from them the metrics a PDF
 * needs. The constructor does nearly all the work: it collects the tables, reads head, hhea, OS/2
 * and name at the offsets the sfnt format fixes, then hands the tables to `sfntFile`, which writes
 * a new directory and checksums. `advanceOf` later works from the kept copy of hmtx and the font's
 * character map. Numbers in these tables are big-endian, and a read past a table's end gives 0, so
 * a short table shows up as zero values.
 */
#include "truetypefont.h"

#include "engine/error.h"
#include "report/reportmessages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace cercles::report {

namespace {

// What a viewer draws TrueType glyphs from; the layout tables (GPOS, GSUB, kern) stay out, as
// the PDF places every glyph itself.
constexpr const char* kRequiredTables[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"};
// The space in "cvt " is part of the tag: `sfntFile` copies tags as they are into directory
// records that hold exactly four bytes.
constexpr const char* kOptionalTables[] = {"cvt ", "fpgm", "prep", "name", "post", "OS/2"};

// Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more would
// then spoil the bits above it.
unsigned uint16At(std::string_view bytes, std::size_t at)
{
    if (at + 2 > bytes.size())
        return 0;
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

// Reads the same 16 bits as a signed number: 0xFF38 is -200, as a descender can be.
int int16At(std::string_view bytes, std::size_t at)
{
    return static_cast<std::int16_t>(uint16At(bytes, at));
}

void putUint16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void putUint32(std::string& out, std::uint32_t value)
{
    putUint16(out, value >> 16);
    putUint16(out, value & 0xFFFF);
}

// Adds big-endian 32-bit words, letting the sum wrap. Missing bytes at the end count as zeros, so
// a table sums the same with or without its padding: 01 02 03 04 05 gives 0x01020304 + 0x05000000
// = 0x06020304.
std::uint32_t checksum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i)
            word = word << 8 |
                   (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

struct Table {
    std::string tag;
    std::string bytes;
};

// An sfnt file of `tables`: the table directory sorted by tag, each table on a four-byte
// boundary, and the head table's checksum adjustment made good.
std::string sfntFile(std::vector<Table> tables)
{
    // Readers may search the directory by halves, which needs the tags in byte order; "OS/2"
    // therefore comes before the lower-case ones.
    std::sort(tables.begin(), tables.end(),
              [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const auto head = std::find_if(tables.begin(), tables.end(),
                                   [](const Table& t) { return t.tag == "head"; });
    // Bytes 8 to 11 hold the adjustment for the whole file. They must be zero while the sums are
    // taken, both for head's own directory entry and for the file.
    if (head->bytes.size() >= 12)
        head->bytes.replace(8, 4, 4, '\0');

    const unsigned count = static_cast<unsigned>(tables.size());
    unsigned power = 1;
    unsigned log = 0;
    // Finds the largest power of two not above the count, for the directory's search fields. 10
    // tables give power 8 and log 3, so the fields are 128, 3 and 160 - 128 = 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    std::string file;
    putUint32(file, 0x00010000);
    putUint16(file, count);
    putUint16(file, power * 16);
    putUint16(file, log);
    putUint16(file, count * 16 - power * 16);
    // The first table follows the 12-byte header and one 16-byte record per table: 172 for 10
    // tables.
    std::size_t offset = 12 + 16 * std::size_t{count};
    for (const Table& table : tables) {
        file += table.tag;
        putUint32(file, checksum(table.bytes));
        putUint32(file, static_cast<std::uint32_t>(offset));
        putUint32(file, static_cast<std::uint32_t>(table.bytes.size()));
        // Must round as the padding below does, or the recorded offsets would miss the tables. The
        // directory keeps the true length: 13 bytes are recorded as 13 and take up 16.
        offset += (table.bytes.size() + 3) / 4 * 4;
    }
    std::size_t headOffset = 0;
    for (const Table& table : tables) {
        if (table.tag == "head")
            headOffset = file.size();
        file += table.bytes;
        // The outer remainder turns a padding of 4 into 0 for a table that already ends on a
        // boundary.
        file.append((4 - table.bytes.size() % 4) % 4, '\0');
    }
    // The sfnt format wants the finished file to sum to this constant. The field is still zero and
    // lies on a word boundary, so writing the difference there makes the sum come out exactly.
    const std::uint32_t adjustment = 0xB1B0AFBAu - checksum(file);
    std::string word;
    putUint32(word, adjustment);
    file.replace(headOffset + 8, 4, word);
    return file;
}

// Keeps the name free of spaces, slashes and brackets, which would end a PDF name early: "Some
// Font,Bold" becomes "SomeFontBold".
std::string pdfNameOnly(std::string_view name)
{
    std::string out;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            out.push_back(c);
    return out;
}

// The PostScript name (name ID 6) from the name table, Macintosh Roman or Windows UTF-16.
std::string postScriptNameIn(std::string_view name)
{
    const unsigned count = uint16At(name, 2);
    const std::size_t strings = uint16At(name, 4);
    for (unsigned i = 0; i < count; ++i) {
        // Records of 12 bytes follow a 6-byte header. Within one, the platform is at 0, the name
        // ID at 6, the length at 8 and the place in the string area at 10.
        const std::size_t record = 6 + 12 * std::size_t{i};
        if (uint16At(name, record + 6) != 6)
            continue;
        const unsigned platform = uint16At(name, record);
        const std::size_t length = uint16At(name, record + 8);
        const std::size_t at = strings + uint16At(name, record + 10);
        // A string said to run past the table's end is passed over, and a later record may still
        // give the name.
        if (at + length > name.size())
            continue;
        const std::string_view text = name.substr(at, length);
        if (platform == 1)
            return pdfNameOnly(text);
        if (platform == 3) {
            std::string ascii;
            // Each character is two bytes, high byte first. Those with a zero high byte are kept
            // as one byte, the others dropped, and an odd last byte is ignored.
            for (std::size_t c = 0; c + 1 < text.size(); c += 2)
                if (text[c] == 0)
                    ascii.push_back(text[c + 1]);
            return pdfNameOnly(ascii);
        }
    }
    return {};
}

std::string tableOf(const QRawFont& font, const char* tag)
{
    const QByteArray bytes = font.fontTable(tag);
    return bytes.toStdString();
}

} // namespace

TrueTypeFont::TrueTypeFont(const QRawFont& font) : font_(font)
{
    std::vector<Table> tables;
    for (const char* tag : kRequiredTables) {
        std::string bytes = tableOf(font, tag);
        // A font with CFF outlines has no glyf table and is refused here.
        if (bytes.empty())
            throw Error(messages::fontNotTrueType(tag));
        tables.push_back({tag, std::move(bytes)});
    }
    for (const char* tag : kOptionalTables)
        if (std::string bytes = tableOf(font, tag); !bytes.empty())
            tables.push_back({tag, std::move(bytes)});

    // The views point into the strings of `tables`, so they hold only until those are moved into
    // `sfntFile` at the end.
    const auto table = [&](std::string_view tag) -> std::string_view {
        for (const Table& t : tables)
            if (t.tag == tag)
                return t.bytes;
        return {};
    };
    const std::string_view head = table("head");
    const std::string_view hhea = table("hhea");
    const std::string_view os2 = table("OS/2");
    unitsPerEm_ = static_cast<int>(uint16At(head, 18));
    // Also covers a head table too short to hold the field, and spares `writeFont` a division by
    // zero.
    if (unitsPerEm_ <= 0)
        throw Error(std::string(messages::kFontHasNoEmSize));
    boundingBox_ = {int16At(head, 36), int16At(head, 38), int16At(head, 40), int16At(head, 42)};
    ascender_ = int16At(hhea, 4);
    descender_ = int16At(hhea, 6);
    // The capital height sits at bytes 88 and 89 of OS/2, from version 2 of that table on. Without
    // it the ascender stands in.
    capHeight_ = os2.size() >= 90 && uint16At(os2, 0) >= 2 ? int16At(os2, 88) : ascender_;
    metricsCount_ = static_cast<int>(uint16At(hhea, 34));
    hmtx_ = std::string(table("hmtx"));
    // Tries the name table, then the family name, then a fixed word, so the name is not left
    // empty.
    postScriptName_ = postScriptNameIn(table("name"));
    if (postScriptName_.empty())
        postScriptName_ = pdfNameOnly(font.familyName().toStdString());
    if (postScriptName_.empty())
        postScriptName_ = "Police";
    file_ = sfntFile(std::move(tables));
}

int TrueTypeFont::advanceOf(char16_t c) const
{
    const QList<quint32> glyphs = font_.glyphIndexesForString(QString(QChar(c)));
    if (glyphs.size() != 1 || glyphs[0] == 0 || metricsCount_ == 0)
        return -1;
    // hmtx holds `metricsCount_` records of 4 bytes, each starting with the advance, and later
    // glyphs share the last one's advance. With 3 records, glyph 10 reads record 2, at byte 8.
    const int metric = std::min(static_cast<int>(glyphs[0]), metricsCount_ - 1);
    return static_cast<int>(uint16At(hmtx_, 4 * static_cast<std::size_t>(metric)));
}

} // namespace cercles::report
