/*
 * Implements the modal dialogs with Qt's widgets, and the guard that turns an exception from an
 * event handler into an error box. Each question builds its dialog on the stack, runs it to the
 * end and hands back the answer, or nothing on a cancel. The progress window is the exception: it
 * stays open while a job runs, and the job's thread and the window share a small block of atomics.
 * Figures go one way through it by queued calls, and the cancel comes back as the result of the
 * job's next advance.
 */
#include "dialogs.h"

#include "drillprogramdialog.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/messages.h"
#include "qtsupport/qtext.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <new>

namespace cercles {

// Not pure, unlike the other questions: QtDialogs inherits this body, and another implementation
// overrides it only to give its own answer.
std::optional<drill::DrillParameters>
Dialogs::askDrillParameters(QWidget* parent, const drill::DrillParameters& initial,
                            LengthUnit unit)
{
    return DrillProgramDialog::ask(parent, initial, unit);
}

void showingErrors(Dialogs& dialogs, QWidget* parent, const std::function<void()>& body) noexcept
{
    // The exception is kept and shown after its catch block has ended, so the error box's event
    // loop does not run inside a handler.
    std::exception_ptr error;
    try {
        body();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    // Making the message or opening the box can throw in turn, and this function is noexcept: an
    // exception leaving it would end the program.
    try {
        dialogs.showError(parent, QString::fromUtf8(kApplicationTitle),
                          QString::fromStdString(userMessage(error)));
    } catch (...) {
        // Nothing is left to tell it with; the handler ends here all the same.
    }
}

std::optional<QColor> QtDialogs::askColour(QWidget* parent, const QColor& initial)
{
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QString> QtDialogs::askSavePath(QWidget* parent, const SaveQuestion& question)
{
    const QString& proposed = question.proposed;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own question (mayReplace), once the extension is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The suffix is already in the path returned: "plan" typed with the suffix "dxf" comes back as
    // "plan.dxf", so the caller's question about replacing concerns the file really written.
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (!question.filter.isEmpty())
        dialog.setNameFilter(question.filter);
    if (proposed.isEmpty()) {
        dialog.setDirectory(QDir::home());
    } else {
        // A proposal is split in two: "/plans/a.dxf" opens the folder "/plans" with "a.dxf" as the
        // name.
        dialog.setDirectory(QFileInfo(proposed).absolutePath());
        dialog.selectFile(QFileInfo(proposed).fileName());
    }
    // An accepted dialog with no file selected counts as a cancel, which also keeps constFirst
    // from an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

// The common body of askSaveFile and askOpenFile; the mode decides whether a new name may be typed
// or the file must exist. No default suffix is set here, so the chosen filter is returned with the
// path for the caller to tell the file type.
std::optional<FileChoice> askFile(QWidget* parent, const FileQuestion& question,
                                  QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, question.title);
    dialog.setAcceptMode(mode);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (!question.filters.isEmpty())
        dialog.setNameFilters(question.filters);
    // Comes after setNameFilters, since a filter can be selected only among those already offered.
    if (!question.selectedFilter.isEmpty())
        dialog.selectNameFilter(question.selectedFilter);
    dialog.setDirectory(question.folder.isEmpty() ? QDir::homePath() : question.folder);
    if (!question.name.isEmpty())
        dialog.selectFile(question.name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileChoice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

// What the working thread tells the progress window; shared, so that an update still queued
// when the window goes finds it alive.
struct ProgressState {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> count{0};
    std::atomic<bool> updateQueued{false};
    std::atomic<bool> cancelled{false};
};

// Built and destroyed on the GUI thread, with advance called from the thread doing the work. That
// thread writes to the shared state and leaves changes to the widget to a call queued on the
// window's own thread.
class QtJobProgress final : public JobProgress {
public:
    QtJobProgress(QWidget* parent, const QString& title, const QString& label)
        : state_(std::make_shared<ProgressState>()),
          dialog_(new QProgressDialog(label, QStringLiteral("Annuler"), 0, 0, parent))
    {
        dialog_->setWindowTitle(title);
        // Wide enough that the window manager shows the whole title, with room for its
        // buttons.
        const QFontMetrics metrics(dialog_->font());
        dialog_->setMinimumWidth(std::max(metrics.horizontalAdvance(title),
                                          metrics.horizontalAdvance(label)) +
                                 160);
        dialog_->setWindowModality(Qt::WindowModal);
        // Without these two the window would reset and hide on reaching its maximum, at page 10 of
        // 10 for instance, while the job may still be finishing. It stays until this object is
        // destroyed.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // In milliseconds: a job that ends sooner never shows the window.
        dialog_->setMinimumDuration(400);
        // The lambdas capture this copy and not `this`, so they hold nothing that dies with the
        // QtJobProgress.
        std::shared_ptr<ProgressState> state = state_;
        QObject::connect(dialog_, &QProgressDialog::canceled, dialog_,
                         [state] { state->cancelled = true; });
        dialog_->setValue(0);
    }
    // The parent may have deleted the window already; the QPointer is then null and the delete
    // does nothing.
    ~QtJobProgress() override { delete dialog_.data(); }

    bool advance(std::size_t done, std::size_t count) override
    {
        // The figures are stored before the flag is tested, so an update already waiting will pick
        // them up: advance(3, 10) then advance(4, 10) before the window's thread runs gives one
        // update, showing 4.
        state_->done = done;
        state_->count = count;
        // One update waiting at a time: the window shows the latest figures, not every page.
        if (!state_->updateQueued.exchange(true)) {
            QPointer<QProgressDialog> dialog = dialog_;
            std::shared_ptr<ProgressState> state = state_;
            QMetaObject::invokeMethod(
                dialog_.data(),
                [dialog, state] {
                    // Cleared before the figures are read. An advance that comes during the
                    // reading then queues a new update; cleared afterwards, the flag could swallow
                    // the last figures.
                    state->updateQueued = false;
                    // The window may have gone while this call waited, and after a cancel a late
                    // figure must not bring it back.
                    if (!dialog || state->cancelled)
                        return;
                    // QProgressDialog counts in int, so a larger size_t is capped at a thousand
                    // million instead of wrapping to a negative number.
                    const auto clamp = [](std::size_t n) {
                        return static_cast<int>(std::min<std::size_t>(n, 1'000'000'000));
                    };
                    dialog->setMaximum(clamp(state->count));
                    dialog->setValue(clamp(state->done));
                },
                Qt::QueuedConnection);
        }
        // A cancel does not interrupt the work: the job learns of it here, after the page in hand,
        // and has to stop by itself.
        return !state_->cancelled;
    }

private:
    std::shared_ptr<ProgressState> state_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace

std::optional<FileChoice> QtDialogs::askSaveFile(QWidget* parent, const FileQuestion& question)
{
    return askFile(parent, question, QFileDialog::AcceptSave);
}

std::optional<FileChoice> QtDialogs::askOpenFile(QWidget* parent, const FileQuestion& question)
{
    return askFile(parent, question, QFileDialog::AcceptOpen);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& question)
{
    // Made without standard buttons so that the answers read "Oui" and "Non" whatever language Qt
    // is running in.
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    // What cannot be undone is never the default.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Escape and closing the box both count as the escape button, "Non", and so give false.
    return box.clickedButton() == yes;
}

bool QtDialogs::askPrintSettings(QWidget* parent, QPrinter& printer, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le rapport"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies);
    // Bounds the page range that can be typed: a report of 12 pages accepts 1 to 12.
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<JobProgress> QtDialogs::showProgress(QWidget* parent, const QString& title,
                                                     const QString& label)
{
    return std::make_unique<QtJobProgress>(parent, title, label);
}

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::showAbout(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    const QIcon icon = QApplication::windowIcon();
    // With no application icon set, the box keeps its plain layout without a picture.
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(64, 64));
    box.exec();
}

} // namespace cercles
