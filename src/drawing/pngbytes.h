#pragma once

#include <QImage>

#include <string>

namespace cercles {

// The image as the bytes of a PNG file; raises Error when it cannot be encoded.
std::string pngBytes(const QImage& image);

} // namespace cercles
