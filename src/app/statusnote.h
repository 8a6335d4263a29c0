#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>

namespace cercles {

// A short message that says an export or a copy went well ("Enregistré : plaque_200_12_1.dxf")
// and fades out after a few seconds, as a status bar's message does. Hidden while it has
// nothing to say, its room kept in a layout.
class StatusNote final : public QLabel {
    Q_OBJECT

public:
    static constexpr int kShownMs = 4000;

    explicit StatusNote(QWidget* parent = nullptr);

    // Over another widget, the note fills its own background so that it reads over a drawing.
    void setBackground(const QColor& colour);
    void showNote(const QString& message);

private:
    void fadeStep();
    void paintWith(double opacity);

    QTimer shown_;
    QTimer fading_;
    double opacity_ = 1.0;
    QColor text_;
    QColor background_;
};

} // namespace cercles
