#include "standardoutput.h"

#include "fileio/atomicfile.h"

#include <cerrno>
#include <cstdio>

namespace cercles::cli {

StandardOutput::StandardOutput()
{
    // What errno says after the flush is then about these writes only.
    errno = 0;
}

void StandardOutput::put(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::optional<std::string> StandardOutput::close()
{
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (flushed && closed)
        return std::nullopt;
    return "Erreur d'écriture sur la sortie standard : " +
           describeFileError(flushed ? errno : flushError);
}

} // namespace cercles::cli
