#pragma once

#include <QString>

#include <string_view>
#include <utility>

class QWidget;

namespace cercles {

class Dialogs;

// A save-file dialog that remembers the path last confirmed in it.
class SaveDialog {
public:
    // The main window's tables replace a file without asking; every other save asks first,
    // with the program's one question (mayReplace).
    enum class Overwrite { Silently, AfterAsking };

    explicit SaveDialog(QString defaultExtension, QString filter = {},
                        Overwrite overwrite = Overwrite::Silently)
        : defaultExtension_(std::move(defaultExtension)), filter_(std::move(filter)),
          overwrite_(overwrite)
    {
    }

    // Asks for a path, proposing `proposed` (a whole path) or, when it is empty, the path last
    // confirmed here. A name without an extension gets the default one. False when cancelled,
    // or when asked before replacing a file, the user answers "Non" and then cancels the
    // dialog that comes back.
    bool execute(Dialogs& dialogs, QWidget* parent, const QString& proposed = {});

    const QString& fileName() const { return fileName_; }
    const QString& defaultExtension() const { return defaultExtension_; }
    // Writes `bytes` as the whole file last chosen, named in the system's file-name encoding.
    void save(std::string_view bytes) const;

private:
    QString defaultExtension_;
    QString filter_;
    Overwrite overwrite_;
    QString fileName_;
};

} // namespace cercles
