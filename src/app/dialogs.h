#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace cercles {

// What a save dialog asks.
struct SaveQuestion {
    QString proposed;      // the path to propose; empty the first time
    QString defaultSuffix; // given to a name typed without an extension
    QString filter;        // the file types offered, such as "Dessin DXF (*.dxf)"; empty: all
    bool confirmOverwrite = false;
};

// The modal dialogs the window opens. Tests put in their own answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The colour chosen from `initial`, or nothing when cancelled.
    virtual std::optional<QColor> askColour(QWidget* parent, const QColor& initial) = 0;
    // A path to save to; nothing when cancelled.
    virtual std::optional<QString> askSavePath(QWidget* parent, const SaveQuestion& question) = 0;
    // The error box; returns once the user has closed it.
    virtual void showError(QWidget* parent, const QString& title, const QString& message) = 0;
};

// Qt's own dialogs.
class QtDialogs final : public Dialogs {
public:
    std::optional<QColor> askColour(QWidget* parent, const QColor& initial) override;
    std::optional<QString> askSavePath(QWidget* parent, const SaveQuestion& question) override;
    void showError(QWidget* parent, const QString& title, const QString& message) override;
};

} // namespace cercles
