#include "fontcheck.h"

#include "engine/error.h"
#include "qtsupport/fontmessages.h"

#include <QRawFont>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cercles {

namespace {

// Why the fonts could not be read: most often the process is out of descriptors, which an
// open of its own shows.
std::string_view likelyCause()
{
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return messages::kNoFontLoaded;
    }
    return errno == EMFILE || errno == ENFILE ? messages::kFontTooManyOpenFiles
                                              : messages::kNoFontLoaded;
}

} // namespace

void requireLoadedFont(const QFont& font, std::string_view whose)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const bool drawsDigits =
        raw.isValid() && !raw.fontTable("head").isEmpty() &&
        raw.glyphIndexesForString(QStringLiteral("0")).value(0) != 0;
    if (!drawsDigits)
        throw Error(messages::fontNotLoaded(whose, likelyCause()));
}

} // namespace cercles
