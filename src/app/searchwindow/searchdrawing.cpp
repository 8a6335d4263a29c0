/*
 * Draws a searched layout, converting plate lengths to pixels with one scale worked out from the
 * area at hand. paintSearchedLayout does the drawing for both the pane and the exported picture,
 * from the plate up to the fixing names. The widget keeps its own copy of the layout, colour and
 * caption, plus an image of the drawing. Changing the layout or the size drops that image, and the
 * next paint event makes it again.
 */
#include "searchdrawing.h"

#include "engine/numbertext.h"
#include "packing/plateshape.h"
#include "qtsupport/qtext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace cercles {

namespace {

constexpr int kMargin = 8;

QColor qColour(Colour colour)
{
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

// The margin's limit as a dashed line inside the rim, the opening's outline, and each fixing
// hole as a grey disc with a diagonal cross (the LED holes' cross is upright), named F1…Fn
// beside it.
void paintPlateFeatures(QPainter& painter, const QPointF& centre, double scale, double plate,
                        const packing::PlateFeatures& features)
{
    painter.save();
    // Twice the margin must stay below the diameter, or the dashed circle would have no positive
    // radius. A margin of 5 on a plate of 200 gives a radius of 95 before scaling.
    if (features.margin > 0 && features.margin * 2 < plate) {
        const double r = (plate / 2 - features.margin) * scale;
        painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    }
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    if (features.openingDiameter > 0) {
        const double r = features.openingDiameter * scale / 2;
        painter.drawEllipse(centre, r, r);
    }
    if (features.fixings) {
        // At least half a pixel of radius, so that a tiny fixing hole still leaves a dot.
        const double r = std::max(features.fixings->diameter * scale / 2, 0.5);
        const std::vector<packing::Centre> fixings = packing::fixingCentres(*features.fixings);
        for (std::size_t i = 0; i < fixings.size(); ++i) {
            const QPointF at = centre + QPointF(fixings[i].x * scale, -fixings[i].y * scale);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(QColor(160, 160, 160));
            painter.drawEllipse(at, r, r);
            // The diagonal's end lies at 0.7 × √2 ≈ 0.99 of the radius, so the cross just reaches
            // the rim without passing it.
            const double arm = r * 0.7;
            painter.drawLine(at + QPointF(-arm, -arm), at + QPointF(arm, arm));
            painter.drawLine(at + QPointF(-arm, arm), at + QPointF(arm, -arm));
        }
    }
    painter.restore();
}

// F1…Fn beside each fixing hole, towards the plate's centre where it stays on the plate, over
// the LED holes so that it can be read.
void paintFixingNames(QPainter& painter, const QPointF& centre, double scale,
                      const packing::PlateFeatures& features)
{
    if (!features.fixings)
        return;
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    // The same radius as the disc in paintPlateFeatures, since the name is placed from the disc's
    // edge; change both together.
    const double r = std::max(features.fixings->diameter * scale / 2, 0.5);
    const std::vector<packing::Centre> fixings = packing::fixingCentres(*features.fixings);
    for (std::size_t i = 0; i < fixings.size(); ++i) {
        const QPointF at = centre + QPointF(fixings[i].x * scale, -fixings[i].y * scale);
        const QPointF inward = centre - at;
        const double length = std::hypot(inward.x(), inward.y());
        // A fixing hole at the very centre has no inward direction: its name goes to the left,
        // which also avoids a division by zero.
        const QPointF towards = length > 0 ? inward / length : QPointF(-1, 0);
        // The name's middle sits 12 pixels past the disc's edge: 22 pixels from the hole's centre
        // for a radius of 10.
        const QPointF middle = at + towards * (r + 12);
        const QString name = QStringLiteral("F%1").arg(i + 1);
        const QRectF box(middle.x() - 14, middle.y() - 8, 28, 16);
        painter.setPen(Qt::NoPen);
        // Slightly transparent white, so that the name reads over coloured holes without hiding
        // them entirely.
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRoundedRect(box.adjusted(3, 0, -3, 0), 3, 3);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, name);
    }
    painter.restore();
}

} // namespace

QString layoutCaption(const SearchedLayout& layout, const QString& decimalSeparator)
{
    const std::string separator = decimalSeparator.toStdString();
    const auto length = [&](double value) { return toQString(generalText(value, separator)); };
    QString caption = QStringLiteral("Ø %1 — trous Ø %2 — écart %3")
                          .arg(length(layout.plate.plateDiameter),
                               length(layout.plate.holeDiameter), length(layout.plate.gap));
    // The plate's features, so that a picture says which plate it was searched on.
    const packing::PlateFeatures& features = layout.plate.features;
    // Features that are absent or zero add nothing, so a plain plate keeps the short caption. With
    // a margin of 5 and six fixing holes, " — marge 5 — 6 fixations Ø 5 sur Ø 180" is appended.
    if (features.margin > 0)
        caption += QStringLiteral(" — marge %1").arg(length(features.margin));
    if (features.openingDiameter > 0)
        caption += QStringLiteral(" — ouverture Ø %1").arg(length(features.openingDiameter));
    if (features.fixings)
        caption += QStringLiteral(" — %1 %2 Ø %3 sur Ø %4")
                       .arg(features.fixings->count)
                       .arg(features.fixings->count > 1 ? QStringLiteral("fixations")
                                                        : QStringLiteral("fixation"),
                            length(features.fixings->diameter),
                            length(features.fixings->circleDiameter));
    return caption;
}

void paintSearchedLayout(QPainter& painter, const QRect& area, const SearchedLayout& layout,
                         Colour holeColour, const QString& caption)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The caption whole on a narrow pane: its font shrinks to the width rather than cut it.
    QFont font = painter.font();
    const int captionRoom = area.width() - 2 * kMargin;
    const int wide = painter.fontMetrics().horizontalAdvance(caption);
    if (wide > captionRoom && captionRoom > 0) {
        // A caption 600 pixels wide in a room of 300 has its font halved, 12 points becoming 6.
        // The size does not go below 5 points.
        font.setPointSizeF(std::max(5.0, font.pointSizeF() * captionRoom / wide));
        painter.setFont(font);
    }
    // Measured after the font has shrunk, so that the strip kept for the caption fits the font
    // really used. An empty caption leaves its strip to the plate.
    const int captionHeight = caption.isEmpty() ? 0 : painter.fontMetrics().height() + 4;
    const QRect room = area.adjusted(kMargin, kMargin, -kMargin, -kMargin - captionHeight);
    const double plate = layout.plate.plateDiameter;
    const int side = std::min(room.width(), room.height());
    // An area too small, or a diameter that is zero, negative or not finite, gives no usable
    // scale: the plate is skipped and only the caption is drawn.
    if (side > 0 && plate > 0 && std::isfinite(plate)) {
        // In an area of 520 by 520 with a caption 20 high, the room is 504 by 484, so a plate of
        // 200 is drawn at 2.42 pixels per unit.
        const double scale = side / plate;
        // QRect::center gives a whole pixel's corner; half a pixel more is that pixel's middle.
        const QPointF centre = room.center() + QPointF(0.5, 0.5);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, plate * scale / 2, plate * scale / 2);
        // Painted before the search's holes, while the fixing names come after them, so that the
        // names stay on top.
        paintPlateFeatures(painter, centre, scale, plate, layout.plate.features);

        const double radius = layout.plate.holeDiameter * scale / 2;
        // Below a pixel a disc would vanish; it is drawn as a dot of one pixel instead.
        const double shown = std::max(radius, 0.5);
        // Judged on the true radius, not the enlarged one. At 2.42 pixels per unit a hole of 12
        // has a radius of 14.52 and gets outline and cross; between 5 and 6 pixels it gets the
        // outline alone.
        const bool crossed = radius >= 6;
        painter.setBrush(qColour(holeColour));
        // An outline on small discs would turn them black.
        painter.setPen(radius >= 5 ? QPen(Qt::black, 1) : Qt::NoPen);
        // The crosses are gathered in one path and drawn after the discs, so the pen and brush
        // change once rather than for each hole.
        QPainterPath crosses;
        for (const packing::Centre& hole : layout.holes) {
            // Y upward, as in the exports.
            const QPointF at = centre + QPointF(hole.x * scale, -hole.y * scale);
            painter.drawEllipse(at, shown, shown);
            if (crossed) {
                const double arm = radius / 2;
                crosses.moveTo(at.x() - arm, at.y());
                crosses.lineTo(at.x() + arm, at.y());
                crosses.moveTo(at.x(), at.y() - arm);
                crosses.lineTo(at.x(), at.y() + arm);
            }
        }
        if (crossed) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawPath(crosses);
        }
        paintFixingNames(painter, centre, scale, layout.plate.features);
    }
    if (!caption.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), area.bottom() - captionHeight - kMargin / 2,
                               area.width(), captionHeight),
                         Qt::AlignCenter, caption);
    }
    painter.restore();
}

QImage searchedLayoutPicture(const SearchedLayout& layout, QSize size, Colour holeColour,
                             const QString& caption)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, and the drawing does not cover the corners.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintSearchedLayout(painter, picture.rect(), layout, holeColour, caption);
    return picture;
}

SearchDrawing::SearchDrawing(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // exposed area itself: with white, or with an image as large as the pane.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SearchDrawing::showLayout(const SearchedLayout& layout, Colour holeColour,
                               const QString& caption)
{
    layout_ = layout;
    holeColour_ = holeColour;
    caption_ = caption;
    // Dropped by hand, because paintEvent compares sizes only and would go on showing the old
    // layout.
    cached_ = QImage();
    update();
}

void SearchDrawing::clear()
{
    layout_.reset();
    caption_.clear();
    cached_ = QImage();
    update();
}

QImage SearchDrawing::picture() const
{
    if (!layout_) {
        QImage blank(kPictureSize, kPictureSize, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    // Drawn afresh rather than copied from the pane's image, so the picture does not depend on the
    // window's size or the screen's pixel ratio.
    return searchedLayoutPicture(*layout_, {kPictureSize, kPictureSize}, holeColour_, caption_);
}

void SearchDrawing::resizeEvent(QResizeEvent* event)
{
    cached_ = QImage();
    QWidget::resizeEvent(event);
}

void SearchDrawing::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!layout_) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The size is compared in device pixels, so moving to a screen of another ratio also remakes
    // the image: a pane of 520 at ratio 1.5 needs 780.
    if (cached_.isNull() || cached_.size() != size() * ratio) {
        cached_ = QImage(size() * ratio, QImage::Format_RGB32);
        // Set before the painter opens on the image, so that the drawing uses the pane's own
        // coordinates while filling the device pixels.
        cached_.setDevicePixelRatio(ratio);
        cached_.fill(Qt::white);
        QPainter onCache(&cached_);
        paintSearchedLayout(onCache, rect(), *layout_, holeColour_, caption_);
    }
    painter.drawImage(QPointF(0, 0), cached_);
}

} // namespace cercles
