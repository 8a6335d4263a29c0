#include "imagecanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cercles {

namespace {

__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

constexpr QRgb kPen = qRgb(0, 0, 0);

std::int64_t floorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A run of pixels [first, last] on one row; empty when first > last.
struct Span {
    std::int64_t first = 1;
    std::int64_t last = 0;
    bool empty() const { return first > last; }
};

// The pixels of one row of the ellipse inscribed in the box [left, right] × [top, bottom]
// (normalised, not empty): those whose centre lies inside it. In doubled coordinates about
// the box's centre, X = 2x + 1 − (left + right) and Y likewise, a pixel is inside when
// X² h² + Y² w² ≤ w² h². Exact for every box the 32-bit range allows.
Span ellipseRow(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::int64_t y)
{
    if (y < top || y >= bottom)
        return {};
    const std::int64_t w = right - left;
    const std::int64_t h = bottom - top;
    const std::int64_t yy = 2 * y + 1 - (top + bottom);
    const Wide w2 = Wide(w) * Wide(w);
    const Wide h2 = Wide(h) * Wide(h);
    const Wide rhs = w2 * (h2 - Wide(yy < 0 ? -yy : yy) * Wide(yy < 0 ? -yy : yy));

    // Largest X ≥ 0 with X² h² ≤ rhs: a floating estimate, then settled exactly.
    const long double estimate =
        static_cast<long double>(w) *
        std::sqrt(1.0L - (static_cast<long double>(yy) / h) * (static_cast<long double>(yy) / h));
    std::int64_t maxX = std::clamp<std::int64_t>(static_cast<std::int64_t>(estimate), 0, w);
    const auto fits = [&](std::int64_t x) { return Wide(x) * Wide(x) * h2 <= rhs; };
    while (maxX < w && fits(maxX + 1))
        ++maxX;
    while (maxX > 0 && !fits(maxX))
        --maxX;

    const std::int64_t sum = left + right - 1;
    return {-floorDiv(-(sum - maxX), 2), floorDiv(sum + maxX, 2)};
}

} // namespace

ImageCanvas::ImageCanvas(QImage& target) : image_(target)
{
    const QImage::Format format = image_.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        image_.convertTo(QImage::Format_RGB32);
}

void ImageCanvas::repaint()
{
    image_.fill(qRgb(255, 255, 255));
}

void ImageCanvas::setBrushColour(Colour colour)
{
    brush_ = qRgb(redOf(colour), greenOf(colour), blueOf(colour));
}

void ImageCanvas::fillSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, QRgb colour)
{
    if (y < 0 || y >= image_.height())
        return;
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, image_.width() - 1);
    if (x0 > x1)
        return;
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    std::fill(row + x0, row + x1 + 1, colour);
}

void ImageCanvas::ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    std::int64_t left = l, top = t, right = r, bottom = b;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    if (right <= 0 || left >= image_.width())
        return;

    const std::int64_t firstRow = std::max<std::int64_t>(top, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(bottom - 1, image_.height() - 1);
    if (firstRow > lastRow)
        return;

    Span above = ellipseRow(left, top, right, bottom, firstRow - 1);
    Span row = ellipseRow(left, top, right, bottom, firstRow);
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const Span below = ellipseRow(left, top, right, bottom, y + 1);
        if (!row.empty()) {
            fillSpan(y, row.first, row.last, brush_);
            fillSpan(y, row.first, row.first, kPen);
            fillSpan(y, row.last, row.last, kPen);
            // The border: the pixels of this row with no pixel of the figure above or below.
            for (const Span& next : {above, below}) {
                if (next.empty()) {
                    fillSpan(y, row.first, row.last, kPen);
                } else {
                    fillSpan(y, row.first, std::min(row.last, next.first - 1), kPen);
                    fillSpan(y, std::max(row.first, next.last + 1), row.last, kPen);
                }
            }
        }
        above = row;
        row = below;
    }
}

void ImageCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
}

void ImageCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    const std::int64_t x0 = x_, y0 = y_;
    x_ = x;
    y_ = y;
    const std::int64_t dx = std::int64_t{x} - x0;
    const std::int64_t dy = std::int64_t{y} - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;

    // Along the major axis the line has one pixel per step; step i lies at the minor offset
    // i·minor/major rounded, so only the steps that fall on the image need be visited.
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady;
    const std::int64_t minor = xMajor ? ady : adx;
    const std::int64_t start = xMajor ? x0 : y0;
    const std::int64_t other = xMajor ? y0 : x0;
    const std::int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t otherStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t extent = xMajor ? image_.width() : image_.height();

    std::int64_t first = 0;
    std::int64_t last = major - 1;
    if (step > 0) {
        first = std::max(first, -start);
        last = std::min(last, extent - 1 - start);
    } else {
        first = std::max(first, start - (extent - 1));
        last = std::min(last, start);
    }
    // 2·i·minor + major needs more than 64 bits only for lines longer than 2^31 pixels.
    const bool narrow = major < (std::int64_t{1} << 31);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t offset =
            narrow ? (2 * i * minor + major) / (2 * major)
                   : static_cast<std::int64_t>((SignedWide(2) * i * minor + major) /
                                               (SignedWide(2) * major));
        const std::int64_t along = start + step * i;
        const std::int64_t across = other + otherStep * offset;
        if (xMajor)
            fillSpan(across, along, along, kPen);
        else
            fillSpan(along, across, across, kPen);
    }
}

} // namespace cercles
