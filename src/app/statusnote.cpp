#include "statusnote.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace cercles {

StatusNote::StatusNote(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusNote"));
    setTextFormat(Qt::PlainText);
    opacity_ = new QGraphicsOpacityEffect(this);
    opacity_->setOpacity(1.0);
    setGraphicsEffect(opacity_);
    fading_ = new QPropertyAnimation(opacity_, "opacity", this);
    fading_->setDuration(600);
    fading_->setStartValue(1.0);
    fading_->setEndValue(0.0);
    connect(fading_, &QPropertyAnimation::finished, this, [this] {
        clear();
        hide();
        opacity_->setOpacity(1.0);
    });
    // Hidden while it has nothing to say, its room kept in a layout.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
    shown_.setSingleShot(true);
    connect(&shown_, &QTimer::timeout, this, &StatusNote::fadeOut);
}

void StatusNote::showNote(const QString& message)
{
    fading_->stop();
    opacity_->setOpacity(1.0);
    setText(message);
    show();
    raise();
    shown_.start(kShownMs);
}

void StatusNote::fadeOut()
{
    fading_->start();
}

} // namespace cercles
