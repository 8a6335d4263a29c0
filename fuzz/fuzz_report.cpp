// The saved report's reader on arbitrary bytes: it never crashes and raises only Error, and
// what it accepts is exactly what the writer makes of the content it gave back (line ends
// turned into CR LF aside). Each input is also tried with its checksum line made right, so
// that the fuzzer reaches the checks behind the checksum.

#include "engine/error.h"
#include "report/reportfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace cercles;

std::string withLfEnds(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

void check(std::string_view bytes)
{
    report::ReportContent content;
    try {
        content = report::parseReportFile(bytes, "fuzz.rapport");
    } catch (const Error&) {
        return;
    }
    const bool crlf = bytes.find("\r\n") != std::string_view::npos;
    if (report::reportFileBytes(content) != (crlf ? withLfEnds(bytes) : std::string(bytes)))
        std::abort();
}

// The bytes with their last line replaced by the checksum the writer would put there.
std::string withRightChecksum(std::string_view bytes)
{
    const bool crlf = bytes.find("\r\n") != std::string_view::npos;
    std::string_view body = bytes;
    const std::size_t lastLine = body.rfind("crc32 ");
    if (lastLine != std::string_view::npos)
        body = body.substr(0, lastLine);
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x%s",
                  static_cast<unsigned>(report::crc32(crlf ? withLfEnds(body) : std::string(body))),
                  crlf ? "\r\n" : "\n");
    return std::string(body) + line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(withRightChecksum(bytes));
    return 0;
}
