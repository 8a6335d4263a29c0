#pragma once

#include "drillprogram/drillparameters.h"
#include "fabrication/fabrication.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace cercles {

// "Programme de perçage (G-code)": the drilling program's parameters, in the exports' unit.
// "Enregistrer…" accepts them only when they make a program, and says why otherwise.
class DrillProgramDialog final : public QDialog {
    Q_OBJECT

public:
    DrillProgramDialog(QWidget* parent, const drill::DrillParameters& initial, LengthUnit unit);

    drill::DrillParameters parameters() const;

    // Opens the dialog; the parameters accepted, or nothing when cancelled.
    static std::optional<drill::DrillParameters>
    ask(QWidget* parent, const drill::DrillParameters& initial, LengthUnit unit);

private:
    void acceptIfPossible();

    QDoubleSpinBox* depth_ = nullptr;
    QDoubleSpinBox* safeHeight_ = nullptr;
    QDoubleSpinBox* retractHeight_ = nullptr;
    QDoubleSpinBox* plungeFeed_ = nullptr;
    QDoubleSpinBox* spindleSpeed_ = nullptr;
    QDoubleSpinBox* peck_ = nullptr;
    QComboBox* cycle_ = nullptr;
    QComboBox* origin_ = nullptr;
    QLabel* problem_ = nullptr;
};

} // namespace cercles
