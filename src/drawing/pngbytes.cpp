/*
 * Encodes an image as PNG in memory, through a buffer over a byte array; a null image raises the
 * same error as a failed save.
 */
#include "pngbytes.h"

#include "engine/error.h"
#include "drawing/drawingmessages.h"

#include <QBuffer>
#include <QByteArray>

namespace cercles {

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw Error(std::string(messages::kPngNotEncoded));
    return bytes.toStdString();
}

} // namespace cercles
