#include "reportfile.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "engine/utf8.h"
#include "fileio/atomicfile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cercles::report {

namespace {

constexpr std::string_view kMagic = "CERCLES-RAPPORT";
// Large enough for the longest tables a run can write, small enough to refuse a stray disk
// image before reading it.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

std::array<std::uint32_t, 256> makeCrcTable()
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

class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName) : bytes_(bytes), name_(fileName) {}

    [[noreturn]] void notAReport() const
    {
        throw Error(messages::notAReport(name_));
    }

    [[noreturn]] void damaged(std::string_view why) const
    {
        throw Error(messages::damagedReport(name_, why));
    }

    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    std::string_view line()
    {
        const std::size_t end = bytes_.find('\n', position_);
        if (end == std::string_view::npos)
            damaged("fin de fichier inattendue");
        const std::string_view text = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        if (text.find('\r') != std::string_view::npos || !isValidUtf8(text))
            damaged("texte illisible");
        return text;
    }

    // A line "keyword N"; N is returned.
    std::size_t counted(std::string_view keyword)
    {
        const std::string_view text = line();
        if (text.size() <= keyword.size() + 1 || text.substr(0, keyword.size()) != keyword ||
            text[keyword.size()] != ' ')
            damaged("rubrique « " + std::string(keyword) + " » absente");
        std::size_t count = 0;
        const char* first = text.data() + keyword.size() + 1;
        const char* last = text.data() + text.size();
        const auto [end, problem] = std::from_chars(first, last, count);
        // Every line takes at least its LF, which bounds any honest count.
        if (problem != std::errc() || end != last || count > remaining())
            damaged("nombre de lignes incorrect");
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
    std::size_t position_ = 0;
};

} // namespace

std::uint32_t crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string reportFileBytes(const ReportContent& content)
{
    // A line break inside a text would shift every line after it when read back.
    const auto hasBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    bool breaks = false;
    for (const std::string& label : content.labels)
        breaks = breaks || hasBreak(label);
    for (const LineStore* table : {&content.rings, &content.coordinates})
        for (std::size_t i = 0; i < table->size() && !breaks; ++i)
            breaks = hasBreak(table->line(i));
    if (breaks)
        throw Error(std::string(messages::kLineBreakInReport));

    std::string out;
    out += kMagic;
    out += ' ';
    out += std::to_string(kReportFileVersion);
    out += '\n';
    out += "etiquettes 3\n";
    for (const std::string& label : content.labels) {
        out += label;
        out += '\n';
    }
    out += "anneaux " + std::to_string(content.rings.size()) + '\n';
    out += content.rings.joined("\n");
    out += "coordonnees " + std::to_string(content.coordinates.size()) + '\n';
    out += content.coordinates.joined("\n");
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(crc32(out)));
    out += "crc32 ";
    out += checksum;
    out += '\n';
    return out;
}

ReportContent parseReportFile(std::string_view bytes, std::string_view fileName)
{
    Reader reader(bytes, fileName);
    const std::size_t firstEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, firstEnd);
    if (firstEnd == std::string_view::npos || first.substr(0, kMagic.size()) != kMagic ||
        first.size() < kMagic.size() + 2 || first[kMagic.size()] != ' ')
        reader.notAReport();
    int version = 0;
    const char* versionFirst = first.data() + kMagic.size() + 1;
    const char* versionLast = first.data() + first.size();
    const auto [versionEnd, problem] = std::from_chars(versionFirst, versionLast, version);
    if (problem != std::errc() || versionEnd != versionLast)
        reader.notAReport();
    if (version != kReportFileVersion)
        throw Error(messages::newerReportFormat(fileName, version));
    reader.line();

    ReportContent content;
    if (reader.counted("etiquettes") != content.labels.size())
        reader.damaged("nombre d'étiquettes incorrect");
    for (std::string& label : content.labels)
        label = reader.line();
    reader.readLines(reader.counted("anneaux"), content.rings);
    reader.readLines(reader.counted("coordonnees"), content.coordinates);

    const std::size_t checkedBytes = reader.position();
    const std::string_view last = reader.line();
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08x",
                  static_cast<unsigned>(crc32(bytes.substr(0, checkedBytes))));
    if (last != "crc32 " + std::string(expected))
        reader.damaged(last.substr(0, 6) == "crc32 " ? "somme de contrôle fausse"
                                                     : "somme de contrôle absente");
    if (!reader.atEnd())
        reader.damaged("données après la fin du rapport");
    return content;
}

ReportContent readReportFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes)
        throw Error(messages::notAReport(name));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(messages::cannotOpenFile(path, describeFileError(errno)));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Error(messages::cannotReadFile(path));
    return parseReportFile(bytes, name);
}

} // namespace cercles::report
