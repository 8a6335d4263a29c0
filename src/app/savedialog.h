#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace cercles {

class Dialogs;

// A save-file dialog that remembers the path last confirmed in it and proposes it next time.
class SaveDialog {
public:
    explicit SaveDialog(QString defaultExtension) : defaultExtension_(std::move(defaultExtension)) {}

    // Asks for a path; false when cancelled. A name without an extension gets the default one.
    bool execute(Dialogs& dialogs, QWidget* parent);

    const QString& fileName() const { return fileName_; }
    const QString& defaultExtension() const { return defaultExtension_; }

private:
    QString defaultExtension_;
    QString fileName_;
};

} // namespace cercles
