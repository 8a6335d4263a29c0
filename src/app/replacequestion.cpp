#include "replacequestion.h"

#include "dialogs.h"

#include <QFileInfo>

namespace cercles {

QString replaceQuestion(const QString& path)
{
    return QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer ?")
        .arg(QFileInfo(path).fileName());
}

bool mayReplace(Dialogs& dialogs, QWidget* parent, const QString& title, const QString& path)
{
    // A symbolic link to nothing is replaced as well: ask about it too.
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return true;
    return dialogs.askYesNo(parent, title, replaceQuestion(path));
}

} // namespace cercles
