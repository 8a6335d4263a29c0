/*
 * Encodes each table line as Windows-1252 with a CR LF ending, in one reused buffer, before the
 * deferred file takes it.
 */
#include "tablesinks.h"

#include "engine/windows1252.h"

namespace cercles::cli {

TableFileSink::TableFileSink(const std::string& path, bool held) : file_(path, held) {}

void TableFileSink::clear()
{
    file_.restart();
}

void TableFileSink::appendLine(std::string_view line)
{
    encoded_.clear();
    appendWindows1252(encoded_, line);
    encoded_ += "\r\n";
    file_.write(encoded_);
}

} // namespace cercles::cli
