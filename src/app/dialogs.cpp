#include "dialogs.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "qtsupport/qtext.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <new>

namespace cercles {

void showingErrors(Dialogs& dialogs, QWidget* parent, const std::function<void()>& body) noexcept
{
    QString message;
    try {
        body();
        return;
    } catch (const std::bad_alloc&) {
        message = toQString(messages::kOutOfMemory);
    } catch (const std::exception& error) {
        message = QString::fromStdString(withClosingPeriod(error.what()));
    }
    dialogs.showError(parent, QString::fromUtf8(kApplicationTitle), message);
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
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (!question.filter.isEmpty())
        dialog.setNameFilter(question.filter);
    if (proposed.isEmpty()) {
        dialog.setDirectory(QDir::home());
    } else {
        dialog.setDirectory(QFileInfo(proposed).absolutePath());
        dialog.selectFile(QFileInfo(proposed).fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace cercles
