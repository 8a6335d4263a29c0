#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace cercles {

class Dialogs;

// A save-file dialog that remembers the path last confirmed in it and proposes it next time.
class SaveDialog {
public:
    // The tables' dialogs replace a file without asking; the exports' ask first.
    enum class Overwrite { Silently, AfterAsking };

    explicit SaveDialog(QString defaultExtension, QString filter = {},
                        Overwrite overwrite = Overwrite::Silently)
        : defaultExtension_(std::move(defaultExtension)), filter_(std::move(filter)),
          overwrite_(overwrite)
    {
    }

    // Asks for a path; false when cancelled. A name without an extension gets the default one.
    bool execute(Dialogs& dialogs, QWidget* parent);

    const QString& fileName() const { return fileName_; }

private:
    QString defaultExtension_;
    QString filter_;
    Overwrite overwrite_;
    QString fileName_;
};

} // namespace cercles
