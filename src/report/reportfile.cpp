/*
 * Writes a report as a line-based text file and reads it back. The file holds a first line with
 * the format's name and version, then the captions, the ring table and the coordinate table, each
 * introduced by a keyword and a line count, and last a CRC-32 of everything before it.
 * reportFileBytes and Reader apply the same textProblem rules, so the two sides must change
 * together. Reading goes from readReportFile, which bounds the size and checks the first line
 * early, to parseReportFile, which takes the sections in their written order and throws at the
 * first mismatch.
 */
#include "reportfile.h"

#include "regularfile.h"

#include "engine/error.h"
#include "engine/utf8.h"
#include "report/reportmessages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace cercles::report {

namespace {

constexpr std::string_view kMagic = "CERCLES-RAPPORT";
// "CERCLES-RAPPORT " and a version: a longer first line is not this format's.
constexpr std::size_t kMaxFirstLineBytes = 64;

// Entry n is the remainder of the single byte n, worked out bit by bit with the reflected CRC-32
// polynomial. For n = 128, seven shifts bring it to 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// A CRC-32 fed piece by piece.
class Crc32 {
public:
    void add(std::string_view bytes)
    {
        std::uint32_t c = state_;
        for (const char byte : bytes)
            c = kCrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
        state_ = c;
    }
    // The final inversion is applied to a copy, so the value can be read midway and more bytes
    // added afterwards.
    std::uint32_t value() const { return state_ ^ 0xFFFFFFFFu; }

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

// Padded to eight lower-case digits, as the reader compares the checksum line as text: 0xBEEF
// gives 0000beef.
std::string hex8(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

enum class TextProblem { None, LineBreak, Unreadable, TooLong };

// Valid UTF-8 without control characters (C0, DEL, C1), at most kMaxReportLineBytes long:
// what the engine's tables and captions are made of.
TextProblem textProblem(std::string_view text)
{
    // The limit counts bytes, not characters, so accented text reaches it sooner.
    if (text.size() > kMaxReportLineBytes)
        return TextProblem::TooLong;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable ASCII, nearly every byte of a table.
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        // What is left below 0x80 is a control character or DEL; a tab is therefore refused as
        // unreadable.
        if (c < 0x80)
            return c == '\r' || c == '\n' ? TextProblem::LineBreak : TextProblem::Unreadable;
        // C1 controls are well-formed UTF-8 but no text of a report.
        const std::optional<char32_t> code = decodeUtf8(text, i);
        // The bytes C2 85 decode to U+0085 and are refused, while C2 A0, the no-break space
        // U+00A0, passes.
        if (!code || *code <= 0x9F)
            return TextProblem::Unreadable;
    }
    return TextProblem::None;
}

// Digits without a leading zero ("0" alone allowed when `zeroAllowed`).
bool isCanonicalNumber(std::string_view text, bool zeroAllowed)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    // A number has one accepted spelling: 12 passes, 012 does not, and 0 depends on the caller.
    return text[0] != '0' || (zeroAllowed && text.size() == 1);
}

[[noreturn]] void notAReport(std::string_view fileName)
{
    throw Error(messages::notAReport(fileName));
}

// Checks the first line of `start` (the file's first bytes) and says whether its lines end
// with CR LF.
bool checkFirstLine(std::string_view start, std::string_view fileName)
{
    // The line feed itself must lie within the first 64 bytes, so the line before it has at most
    // 63, a CR included.
    const std::size_t end = start.substr(0, kMaxFirstLineBytes).find('\n');
    if (end == std::string_view::npos)
        notAReport(fileName);
    std::string_view first = start.substr(0, end);
    const bool crlf = !first.empty() && first.back() == '\r';
    if (crlf)
        first.remove_suffix(1);
    // The name takes 15 bytes and the blank one, so at least 17 are needed for a version of one
    // digit.
    if (first.size() <= kMagic.size() + 1 || first.substr(0, kMagic.size()) != kMagic ||
        first[kMagic.size()] != ' ')
        notAReport(fileName);
    const std::string_view version = first.substr(kMagic.size() + 1);
    // Checked before the version is compared, so that 01 or a word counts as not a report instead
    // of as another version.
    if (!isCanonicalNumber(version, false))
        notAReport(fileName);
    if (version != std::to_string(kReportFileVersion))
        throw Error(messages::newerReportFormat(fileName, version));
    return crlf;
}

// Walks the bytes line by line, keeping a running checksum of the lines consumed. The views it
// returns point into the caller's bytes, which must outlive them.
class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName, bool crlf)
        : bytes_(bytes), name_(fileName), crlf_(crlf)
    {
    }

    [[noreturn]] void damaged(std::string_view why) const
    {
        throw Error(messages::damagedReport(name_, why));
    }

    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - position_; }
    // The checksum of the lines read so far, each ended by LF as the writer ended it.
    std::uint32_t checksum() const { return crc_.value(); }

    std::string_view line()
    {
        // No need to look further than the longest line allowed.
        const std::size_t room = kMaxReportLineBytes + (crlf_ ? 2 : 1);
        const std::size_t found = bytes_.substr(position_, room).find('\n');
        // With a full window and no line feed, the line is too long; with fewer bytes left than
        // that, the file ends in mid-line.
        if (found == std::string_view::npos)
            damaged(remaining() >= room ? messages::kDamagedLineTooLong
                                        : messages::kDamagedUnexpectedEnd);
        std::string_view text = bytes_.substr(position_, found);
        position_ += found + 1;
        if (crlf_) {
            // The first line settled the line ending, and a later line that lacks its CR is
            // refused.
            if (text.empty() || text.back() != '\r')
                damaged(messages::kDamagedMixedLineEnds);
            text.remove_suffix(1);
        }
        switch (textProblem(text)) {
        case TextProblem::None:
            break;
        case TextProblem::TooLong:
            damaged(messages::kDamagedLineTooLong);
        case TextProblem::LineBreak:
        case TextProblem::Unreadable:
            damaged(messages::kDamagedUnreadableText);
        }
        // The CR is left out and a plain LF added, so a file whose line ends were all turned into
        // CR LF keeps its checksum.
        crc_.add(text);
        crc_.add("\n");
        return text;
    }

    // A line "keyword N"; N is returned.
    std::size_t counted(std::string_view keyword)
    {
        const std::string_view text = line();
        if (text.size() <= keyword.size() + 1 || text.substr(0, keyword.size()) != keyword ||
            text[keyword.size()] != ' ')
            damaged(messages::damagedMissingSection(keyword));
        const std::string_view digits = text.substr(keyword.size() + 1);
        std::size_t count = 0;
        const auto [end, problem] =
            std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // Every line takes at least its LF, which bounds any honest count.
        if (!isCanonicalNumber(digits, true) || problem != std::errc() ||
            end != digits.data() + digits.size() || count > remaining())
            damaged(messages::kDamagedLineCount);
        // The count is now at most the number of bytes left, so a huge figure is refused before a
        // table starts to fill.
        return count;
    }

    void readLines(std::size_t count, LineStore& into)
    {
        for (std::size_t i = 0; i < count; ++i)
            into.appendLine(line());
    }

private:
    std::string_view bytes_;
    std::string_view name_;
    bool crlf_;
    std::size_t position_ = 0;
    Crc32 crc_;
};

} // namespace

std::uint32_t crc32(std::string_view bytes)
{
    Crc32 crc;
    crc.add(bytes);
    return crc.value();
}

std::string reportFileBytes(const ReportContent& content)
{
    // What the reader would refuse is not written: a saved report always opens again.
    TextProblem problem = TextProblem::None;
    // The first problem found is kept, and later texts no longer replace it.
    const auto check = [&problem](std::string_view text) {
        if (problem == TextProblem::None)
            problem = textProblem(text);
    };
    for (const std::string& label : content.labels)
        check(label);
    for (const LineStore* table : {&content.rings, &content.coordinates})
        for (std::size_t i = 0; i < table->size() && problem == TextProblem::None; ++i)
            check(table->line(i));
    switch (problem) {
    case TextProblem::None:
        break;
    case TextProblem::LineBreak:
        throw Error(std::string(messages::kLineBreakInReport));
    case TextProblem::Unreadable:
        throw Error(std::string(messages::kControlOrNotUtf8InReport));
    case TextProblem::TooLong:
        throw Error(messages::reportLineTooLong(kMaxReportLineBytes));
    }

    std::string out;
    out += kMagic;
    out += ' ';
    out += std::to_string(kReportFileVersion);
    out += '\n';
    // The figure must equal the size of the labels array, which the reader compares it with.
    out += "etiquettes 3\n";
    for (const std::string& label : content.labels) {
        out += label;
        out += '\n';
    }
    // The reader takes exactly this many lines before it expects the next keyword.
    out += "anneaux " + std::to_string(content.rings.size()) + '\n';
    out += content.rings.joined("\n");
    out += "coordonnees " + std::to_string(content.coordinates.size()) + '\n';
    out += content.coordinates.joined("\n");
    // Computed before the checksum line is begun, so it covers the text from the first line to the
    // end of the coordinate table.
    const std::string checksum = hex8(crc32(out));
    out += "crc32 ";
    out += checksum;
    out += '\n';
    return out;
}

ReportContent parseReportFile(std::string_view bytes, std::string_view fileName)
{
    Reader reader(bytes, fileName, checkFirstLine(bytes, fileName));
    // The first line was already checked; reading it again moves past it and feeds it to the
    // checksum.
    reader.line();

    ReportContent content;
    if (reader.counted("etiquettes") != content.labels.size())
        reader.damaged(messages::kDamagedLabelCount);
    for (std::string& label : content.labels)
        label = reader.line();
    reader.readLines(reader.counted("anneaux"), content.rings);
    reader.readLines(reader.counted("coordonnees"), content.coordinates);

    // Must be taken before the next line is read, since line() would add the checksum line itself
    // to the sum.
    const std::string expected = "crc32 " + hex8(reader.checksum());
    const std::string_view last = reader.line();
    // A last line with the right keyword means altered content; another one means that the
    // checksum is absent.
    if (last != expected)
        reader.damaged(last.substr(0, 6) == "crc32 " ? messages::kDamagedWrongChecksum
                                                     : messages::kDamagedNoChecksum);
    if (!reader.atEnd())
        reader.damaged(messages::kDamagedTrailingData);
    return content;
}

ReportContent readReportFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const auto tooBig = [&name] {
        return Error(messages::reportFileTooBig(name, kMaxReportFileBytes >> 20));
    };
    RegularFileReader file(path);
    if (file.statedSize() > kMaxReportFileBytes)
        throw tooBig();

    // The first line says whether the file is a report at all, before the rest is read.
    std::string bytes;
    // A read may return fewer bytes than asked, so it is repeated until a line feed, 64 bytes or
    // the end of the file is reached.
    while (bytes.size() < kMaxFirstLineBytes && bytes.find('\n') == std::string::npos)
        if (file.readInto(bytes, kMaxFirstLineBytes - bytes.size()) == 0)
            break;
    // Only the refusal matters here; parseReportFile checks the line again and uses the answer.
    // The bytes already read stay in the buffer, and the loop below appends to them.
    checkFirstLine(bytes, name);

    // The stated size is only a hint: the cap holds whatever the file really gives.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    bytes.reserve(static_cast<std::size_t>(
        std::min<std::uintmax_t>(file.statedSize(), kMaxReportFileBytes) + 1));
    for (;;) {
        // One byte more than the cap may be read, to tell a file of exactly the permitted size,
        // whose next read gives 0, from a longer one, which brings the room down to 0.
        const std::size_t room = kMaxReportFileBytes + 1 - bytes.size();
        if (room == 0)
            throw tooBig();
        if (file.readInto(bytes, std::min(kChunk, room)) == 0)
            break;
    }
    return parseReportFile(bytes, name);
}

} // namespace cercles::report
