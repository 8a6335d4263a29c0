#pragma once

#include "drillprogram/drillparameters.h"
#include "fabrication/fabrication.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace cercles {

// What a save dialog asks.
struct SaveQuestion {
    QString proposed;      // the path to propose; empty the first time
    QString defaultSuffix; // given to a name typed without an extension
    QString filter;        // the file types offered, such as "Dessin DXF (*.dxf)"; empty: all
};

// What the preview's file dialogs ask: where they start, the name they propose, the file
// types they offer and the one chosen at first.
struct FileQuestion {
    QString title;
    QString folder;
    QString name;
    QStringList filters;
    QString selectedFilter;
};

// The file chosen, and the file type chosen with it.
struct FileChoice {
    QString path;
    QString filter;
};

// The window shown while a long job runs, with its "Annuler" button.
class JobProgress {
public:
    virtual ~JobProgress() = default;
    // Called on the thread doing the work after each of `count` pages: shows how far it is,
    // and says whether to go on (false once the user has cancelled).
    virtual bool advance(std::size_t done, std::size_t count) = 0;
};

// The modal dialogs the window and the preview open. Tests put in their own answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The colour chosen from `initial`, or nothing when cancelled.
    virtual std::optional<QColor> askColour(QWidget* parent, const QColor& initial) = 0;
    // A path to save to; nothing when cancelled. The dialog never asks before replacing a
    // file: its caller does, with mayReplace.
    virtual std::optional<QString> askSavePath(QWidget* parent, const SaveQuestion& question) = 0;
    // A file to save to; nothing when cancelled. As askSavePath, it does not ask about
    // replacing.
    virtual std::optional<FileChoice> askSaveFile(QWidget* parent,
                                                  const FileQuestion& question) = 0;
    // An existing file to open; nothing when cancelled.
    virtual std::optional<FileChoice> askOpenFile(QWidget* parent,
                                                  const FileQuestion& question) = 0;
    // A question answered "Oui" (true) or "Non", "Non" by default.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    // The print dialog for a report of `pageCount` pages: sets up `printer`; false when
    // cancelled.
    virtual bool askPrintSettings(QWidget* parent, QPrinter& printer, int pageCount) = 0;
    // Shows a progress window over `parent` until the returned object is destroyed.
    virtual std::unique_ptr<JobProgress> showProgress(QWidget* parent, const QString& title,
                                                      const QString& label) = 0;
    // The error box; returns once the user has closed it.
    virtual void showError(QWidget* parent, const QString& title, const QString& message) = 0;
    // The about box; returns once the user has closed it.
    virtual void showAbout(QWidget* parent, const QString& title, const QString& text) = 0;
    // The drilling program's parameters, in `unit`, starting from `initial`; nothing when
    // cancelled. Qt's is DrillProgramDialog.
    virtual std::optional<drill::DrillParameters>
    askDrillParameters(QWidget* parent, const drill::DrillParameters& initial, LengthUnit unit);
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
    std::optional<FileChoice> askSaveFile(QWidget* parent, const FileQuestion& question) override;
    std::optional<FileChoice> askOpenFile(QWidget* parent, const FileQuestion& question) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override;
    bool askPrintSettings(QWidget* parent, QPrinter& printer, int pageCount) override;
    std::unique_ptr<JobProgress> showProgress(QWidget* parent, const QString& title,
                                              const QString& label) override;
    void showError(QWidget* parent, const QString& title, const QString& message) override;
    void showAbout(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace cercles
