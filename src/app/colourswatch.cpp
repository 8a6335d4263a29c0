/*
 * Paints the swatch as two fills, black over the whole widget and then the colour one pixel in
 * from each side, leaving a black outline.
 */
#include "colourswatch.h"

#include <QPainter>

namespace cercles {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {}

void ColourSwatch::setColour(Colour colour)
{
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Qt::black));
    painter.fillRect(rect().adjusted(1, 1, -1, -1),
                     QColor(redOf(colour_), greenOf(colour_), blueOf(colour_)));
}

} // namespace cercles
