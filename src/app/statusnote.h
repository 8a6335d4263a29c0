#pragma once

#include <QLabel>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace cercles {

// A short message that says an export or a copy went well ("Enregistré : plaque_200_12_1.dxf")
// and fades out after a few seconds, as a status bar's message does.
class StatusNote final : public QLabel {
    Q_OBJECT

public:
    static constexpr int kShownMs = 4000;

    explicit StatusNote(QWidget* parent = nullptr);

    void showNote(const QString& message);

private:
    void fadeOut();

    QTimer shown_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPropertyAnimation* fading_ = nullptr;
};

} // namespace cercles
