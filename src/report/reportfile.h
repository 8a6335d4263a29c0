#pragma once

#include "reportcontent.h"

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
// Nothing follows the last line. Opening it gives back the same content, so the same pages.
inline constexpr std::string_view kReportFileExtension = "rapport";
inline constexpr int kReportFileVersion = 1;

std::string reportFileBytes(const ReportContent& content);

// Raises Error with a French message naming `fileName` when the bytes are not a report of
// this format or are damaged.
ReportContent parseReportFile(std::string_view bytes, std::string_view fileName);

// Reads and parses the file at `path`; the content is returned only when all of it is sound.
ReportContent readReportFile(const std::string& path);

std::uint32_t crc32(std::string_view bytes);

} // namespace cercles::report
