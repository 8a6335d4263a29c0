/*
 * Keeps the label exactly as large as its text by refitting it after each new caption and each
 * font change.
 */
#include "holecountlabel.h"

#include <QEvent>

#include <algorithm>

namespace cercles {

HoleCountLabel::HoleCountLabel(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setMargin(0);
    fitToText();
}

void HoleCountLabel::setCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    fitToText();
}

void HoleCountLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void HoleCountLabel::fitToText()
{
    const QFontMetrics metrics = fontMetrics();
    // At least 4 pixels wide, so that an empty caption does not shrink the label to no width.
    resize(std::max(4, metrics.horizontalAdvance(text())), metrics.height());
}

} // namespace cercles
