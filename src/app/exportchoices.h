#pragma once

#include "drillingtemplate/paper.h"
#include "fabrication/fabrication.h"

#include <QObject>
#include <QString>

#include <array>

namespace cercles {

// What the exports of the plate canvas's menu and of the window "Le plus de trous" share: the
// unit the files declare, the paper of the drilling template and the folder of the last
// export. One object for both, kept in the user's settings (QSettings, group "exports"), so
// that a choice made in one place is the choice everywhere and in the next session.
class ExportChoices final : public QObject {
    Q_OBJECT

public:
    explicit ExportChoices(QObject* parent = nullptr);

    LengthUnit unit() const { return unit_; }
    drilling::Paper paper() const { return paper_; }
    // Empty until the first export: the dialogs then start in the home folder.
    const QString& folder() const { return folder_; }

    void setUnit(LengthUnit unit);
    void setPaper(drilling::Paper paper);
    void setFolder(const QString& folder);

signals:
    void changed();

private:
    LengthUnit unit_ = LengthUnit::Millimetre;
    drilling::Paper paper_ = drilling::Paper::A4;
    QString folder_;
};

// The papers in the order the menus offer them, and their names there.
inline constexpr std::array<drilling::Paper, 3> kPapers{drilling::Paper::A4, drilling::Paper::A3,
                                                       drilling::Paper::Letter};
QString paperLabel(drilling::Paper paper);
// "Millimètres (mm)", "Pouces (in)".
QString unitLabel(LengthUnit unit);

} // namespace cercles
