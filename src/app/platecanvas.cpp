/*
 * Layouts draw through the Surface into a kept image, and paintEvent copies from it just the area
 * asked for. Changes made between two paints share one update(): updatePending_ is set by the
 * first and cleared by the next paint.
 */
#include "platecanvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace cercles {

PlateCanvas::PlateCanvas(QWidget* parent)
    : QWidget(parent), picture_(kSize, kSize, QImage::Format_RGB32), surface_(*this)
{
    picture_.fill(Qt::white);
    setFixedSize(kSize, kSize);
    // The picture covers the whole fixed-size widget, so Qt need not erase the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlateCanvas::paintEvent(QPaintEvent* event)
{
    updatePending_ = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

PlateCanvas::Surface::Surface(PlateCanvas& owner) : owner_(owner), image_(owner.picture_) {}

void PlateCanvas::Surface::touched()
{
    if (!owner_.updatePending_) {
        owner_.updatePending_ = true;
        owner_.update();
    }
}

void PlateCanvas::Surface::repaint()
{
    image_.repaint();
    touched();
}

void PlateCanvas::Surface::ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    image_.ellipse(l, t, r, b);
    touched();
}

void PlateCanvas::Surface::lineTo(std::int32_t x, std::int32_t y)
{
    image_.lineTo(x, y);
    touched();
}

} // namespace cercles
