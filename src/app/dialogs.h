#pragma once

#include <QColor>
#include <QString>

#include <functional>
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
    // The about box; returns once the user has closed it.
    virtual void showAbout(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The application's title, on the window and on its error boxes.
inline constexpr const char* kApplicationTitle = "Cercles dans un cercle";

// The edge of an event handler: runs `body`; an error it raises ends it there and is shown in
// the error box, so that nothing is thrown back into Qt's event loop.
void showingErrors(Dialogs& dialogs, QWidget* parent, const std::function<void()>& body) noexcept;

// Qt's own dialogs.
class QtDialogs final : public Dialogs {
public:
    std::optional<QColor> askColour(QWidget* parent, const QColor& initial) override;
    std::optional<QString> askSavePath(QWidget* parent, const SaveQuestion& question) override;
    void showError(QWidget* parent, const QString& title, const QString& message) override;
    void showAbout(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace cercles
