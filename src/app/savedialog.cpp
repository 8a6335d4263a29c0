/*
 * Loops on the save dialog until a path is accepted or the dialog is cancelled, then keeps that
 * path for a later save, which relies on an earlier execute having returned true.
 */
#include "savedialog.h"

#include "dialogs.h"
#include "replacequestion.h"

#include "fileio/atomicfile.h"

#include <QFile>
#include <QFileInfo>

namespace cercles {

bool SaveDialog::execute(Dialogs& dialogs, QWidget* parent, const QString& proposed)
{
    QString asked = proposed.isEmpty() ? fileName_ : proposed;
    for (;;) {
        const std::optional<QString> chosen =
            dialogs.askSavePath(parent, {asked, defaultExtension_, filter_});
        if (!chosen || chosen->isEmpty())
            return false;
        QString path = *chosen;
        const QString name = QFileInfo(path).fileName();
        // The extension is added before the overwrite question, so that "plaque" with default
        // "dxf" asks about "plaque.dxf", the file really written.
        if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
            path += QLatin1Char('.') + defaultExtension_;
        if (overwrite_ == Overwrite::AfterAsking &&
            !mayReplace(dialogs, parent, QString::fromUtf8(kApplicationTitle), path)) {
            asked = path;
            continue;
        }
        fileName_ = path;
        return true;
    }
}

void SaveDialog::save(std::string_view bytes) const
{
    writeFileReplacing(QFile::encodeName(fileName_).toStdString(), bytes);
}

} // namespace cercles
