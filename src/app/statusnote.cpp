/*
 * Shows a message at full strength, then fades it by lowering the alpha of its palette colours.
 * showNote starts the single-shot shown_ timer; its timeout starts the repeating fading_ timer,
 * whose ticks run fadeStep until the label is cleared and hidden. Colour changes go through
 * paintWith, which also records opacity_.
 */
#include "statusnote.h"

namespace cercles {

namespace {

constexpr int kFadeSteps = 10;
constexpr int kFadeStepMs = 60;

} // namespace

StatusNote::StatusNote(QWidget* parent)
    : QLabel(parent), text_(palette().color(QPalette::WindowText))
{
    setObjectName(QStringLiteral("statusNote"));
    setTextFormat(Qt::PlainText);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
    shown_.setSingleShot(true);
    connect(&shown_, &QTimer::timeout, this, [this] { fading_.start(kFadeStepMs); });
    connect(&fading_, &QTimer::timeout, this, &StatusNote::fadeStep);
}

void StatusNote::setBackground(const QColor& colour)
{
    background_ = colour;
    setAutoFillBackground(colour.isValid());
    paintWith(opacity_);
}

void StatusNote::showNote(const QString& message)
{
    // A new note can arrive in the middle of a fade, which would go on dimming it if left running.
    fading_.stop();
    paintWith(1.0);
    setText(message);
    show();
    raise();
    shown_.start(kShownMs);
}

void StatusNote::fadeStep()
{
    // Opacity goes 1.0, 0.9, 0.8 and so on down.
    const double next = opacity_ - 1.0 / kFadeSteps;
    if (next <= 0) {
        fading_.stop();
        clear();
        hide();
        paintWith(1.0);
        return;
    }
    paintWith(next);
}

// The colours at `opacity`, a palette rather than a graphics effect, which a context menu
// or a repaint of the widget below never has to compose.
void StatusNote::paintWith(double opacity)
{
    opacity_ = opacity;
    QPalette colours = palette();
    QColor text = text_;
    text.setAlphaF(static_cast<float>(opacity));
    colours.setColor(QPalette::WindowText, text);
    if (background_.isValid()) {
        QColor background = background_;
        // The background's own alpha is scaled, not replaced: 0.8 at opacity 0.5 gives 0.4.
        background.setAlphaF(static_cast<float>(background_.alphaF() * opacity));
        colours.setColor(QPalette::Window, background);
    }
    setPalette(colours);
}

} // namespace cercles
