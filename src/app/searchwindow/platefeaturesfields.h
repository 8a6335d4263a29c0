#pragma once

#include "holesearch/searchtexts.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace cercles {

// The fields of a real plate in "Le plus de trous": "Marge", "Ouverture centrale" and the
// "Fixations" group (nombre, diamètre, cercle, angle), with the line that says why the plate
// cannot have them. Empty fields and a count of 0 mean none.
class PlateFeaturesFields final : public QWidget {
    Q_OBJECT

public:
    explicit PlateFeaturesFields(QWidget* parent = nullptr);

    // The features as typed, into the search's texts.
    void fillTexts(SearchTexts& texts) const;
    // Checks the features against the plate of `texts`; shows the refusal, and returns it.
    std::optional<std::string> showRefusal(const SearchTexts& texts);

signals:
    // Any field edited.
    void changed();

private:
    QLineEdit* margin_ = nullptr;
    QLineEdit* opening_ = nullptr;
    QSpinBox* fixingCount_ = nullptr;
    QLineEdit* fixingDiameter_ = nullptr;
    QLineEdit* boltCircle_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QLabel* refusal_ = nullptr;
};

} // namespace cercles
