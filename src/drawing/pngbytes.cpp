#include "pngbytes.h"

#include "engine/error.h"

#include <QBuffer>
#include <QByteArray>

namespace cercles {

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw Error("Impossible d'encoder l'image en PNG");
    return bytes.toStdString();
}

} // namespace cercles
