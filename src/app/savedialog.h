#pragma once

#include <QString>

#include <string_view>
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
    // Writes `bytes` as the whole file last chosen, named in the system's file-name encoding.
    void save(std::string_view bytes) const;

private:
    QString defaultExtension_;
    QString filter_;
    Overwrite overwrite_;
    QString fileName_;
};

} // namespace cercles
