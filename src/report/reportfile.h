#pragma once

#include "reportcontent.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cercles::report {

// The report's own saved format (extension ".rapport"): UTF-8 text, each line ended by LF.
//
//   CERCLES-RAPPORT 1          format name and version
//   etiquettes 3               then the three captions, one a line
//   anneaux N                  then the N lines of the ring table
//   coordonnees M              then the M lines of the coordinate table
//   crc32 XXXXXXXX             CRC-32 (IEEE) of every byte before this line, 8 hex digits
//
// Nothing follows the last line. Numbers are written without leading zeros and read only so.
// Opening it gives back the same content, so the same pages. A file whose line ends were all
// turned into CR LF (by a transfer in text mode, say) is read too: its checksum is that of
// the same lines ended by LF, as they were written.
inline constexpr std::string_view kReportFileExtension = "rapport";
inline constexpr int kReportFileVersion = 1;

// Far above the longest tables a run can write, so a stray disk image is refused unread.
inline constexpr std::size_t kMaxReportFileBytes = std::size_t{1} << 30;
// A caption or a table line: number texts are a few hundred bytes at most.
inline constexpr std::size_t kMaxReportLineBytes = 4096;

// Raises Error (in French) for a text the format cannot give back as it was: a line break, a
// control character, invalid UTF-8 or a line longer than kMaxReportLineBytes.
std::string reportFileBytes(const ReportContent& content);

// Raises Error with a French message naming `fileName` when the bytes are not a report of
// this format, come from a newer version, or are damaged.
ReportContent parseReportFile(std::string_view bytes, std::string_view fileName);

// Reads and parses the file at `path`; the content is returned only when all of it is sound.
// Only a regular file is read, at most kMaxReportFileBytes of it, and nothing past its first
// line when that does not name the format.
ReportContent readReportFile(const std::string& path);

std::uint32_t crc32(std::string_view bytes);

} // namespace cercles::report
