#include "savedialog.h"

#include "dialogs.h"

#include "fileio/atomicfile.h"

#include <QFile>
#include <QFileInfo>

namespace cercles {

bool SaveDialog::execute(Dialogs& dialogs, QWidget* parent)
{
    const std::optional<QString> chosen = dialogs.askSavePath(
        parent, {fileName_, defaultExtension_, filter_, overwrite_ == Overwrite::AfterAsking});
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultExtension_;
    fileName_ = path;
    return true;
}

void SaveDialog::save(std::string_view bytes) const
{
    writeFileReplacing(QFile::encodeName(fileName_).toStdString(), bytes);
}

} // namespace cercles
