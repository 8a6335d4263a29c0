/*
 * Builds the form for the drilling program's parameters and lets it close with "Enregistrer…" only
 * once drill::parameterProblem finds nothing to object to. The unit sets the decimals, limits and
 * suffixes of the fields; no value is converted, so the initial parameters must already be in that
 * unit. The fields hold the state: parameters() reads them afresh both for the check and for the
 * result that ask() returns. A refusal leaves the dialog open with its reason under the form.
 */
#include "drillprogramdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cercles {

namespace {

// Makes one numeric field, owned by `parent`. The order matters: a QDoubleSpinBox rounds to its
// decimals and clamps to its range when the value is set, and it starts with 2 decimals and a
// maximum of 99.99. Set first, 0.125 would become 0.13 and 150 would become 99.99.
QDoubleSpinBox* numberBox(QWidget* parent, const char* name, double value, int decimals,
                          double maximum, const QString& suffix)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    // From zero, so that a value typed too low is refused with its reason rather than
    // silently raised.
    box->setRange(0, maximum);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setMinimumWidth(140);
    return box;
}

} // namespace

DrillProgramDialog::DrillProgramDialog(QWidget* parent, const drill::DrillParameters& initial,
                                       LengthUnit unit)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("drillProgramDialog"));
    setWindowTitle(QStringLiteral("Programme de perçage (G-code)"));
    // An inch is 25.4 mm, hence a fourth decimal and a smaller maximum: 40 in is 1016 mm, close to
    // the 1000 allowed in millimetres. An initial value beyond the maximum is shown cut down to
    // it.
    const bool inches = unit == LengthUnit::Inch;
    const int decimals = inches ? 4 : 3;
    const double maximum = inches ? 40 : 1000;
    const QString length = inches ? QStringLiteral(" in") : QStringLiteral(" mm");
    const QString feed = inches ? QStringLiteral(" in/min") : QStringLiteral(" mm/min");

    depth_ = numberBox(this, "depth", initial.depth, decimals, maximum, length);
    safeHeight_ = numberBox(this, "safeHeight", initial.safeHeight, decimals, maximum, length);
    retractHeight_ =
        numberBox(this, "retractHeight", initial.retractHeight, decimals, maximum, length);
    // Feeds take one decimal fewer than lengths: 3 in inches per minute, 2 in millimetres per
    // minute.
    plungeFeed_ =
        numberBox(this, "plungeFeed", initial.plungeFeed, decimals - 1, inches ? 400 : 10000, feed);
    spindleSpeed_ =
        numberBox(this, "spindleSpeed", initial.spindleSpeed, 0, 100000, QStringLiteral(" tr/min"));
    peck_ = numberBox(this, "peck", initial.peck, decimals, maximum, length);
    // Qt shows this text in place of the number at the field's minimum, here 0, so a peck of 0
    // reads as drilling without pecking. value() still returns 0.
    peck_->setSpecialValueText(QStringLiteral("Sans débourrage"));

    cycle_ = new QComboBox(this);
    cycle_->setObjectName(QStringLiteral("cycle"));
    cycle_->addItem(QStringLiteral("Déplacements explicites (toute commande)"));
    cycle_->addItem(QStringLiteral("Cycle G81 (G83 avec débourrage)"));
    // The order of the entries is a contract with parameters(), which reads index 1 as Canned and
    // the rest as Explicit. The origin list works likewise, with index 1 as Corner; reordering
    // either list means changing both places.
    cycle_->setCurrentIndex(initial.cycle == drill::DrillCycle::Canned ? 1 : 0);
    origin_ = new QComboBox(this);
    origin_->setObjectName(QStringLiteral("origin"));
    origin_->addItem(QStringLiteral("Centre de la plaque"));
    origin_->addItem(QStringLiteral("Coin inférieur gauche"));
    origin_->setCurrentIndex(initial.origin == drill::ProgramOrigin::Corner ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Profondeur de perçage"), depth_);
    form->addRow(QStringLiteral("Hauteur de sécurité"), safeHeight_);
    form->addRow(QStringLiteral("Hauteur de dégagement"), retractHeight_);
    form->addRow(QStringLiteral("Avance de perçage"), plungeFeed_);
    form->addRow(QStringLiteral("Vitesse de broche"), spindleSpeed_);
    form->addRow(QStringLiteral("Débourrage"), peck_);
    form->addRow(QStringLiteral("Forme"), cycle_);
    form->addRow(QStringLiteral("Origine X0 Y0"), origin_);

    auto* note = new QLabel(
        QStringLiteral("Z = 0 est le dessus de la plaque ; les hauteurs sont au-dessus, la "
                       "profondeur en dessous. Essayez d'abord le programme à vide, l'outil "
                       "au-dessus de la plaque."),
        this);
    note->setWordWrap(true);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Hidden until a first refusal, so that it takes no room in the layout.
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Enregistrer\u2026"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    // The accept role goes through the check and not straight to QDialog::accept; cancelling needs
    // no check.
    connect(buttons, &QDialogButtonBox::accepted, this, &DrillProgramDialog::acceptIfPossible);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

drill::DrillParameters DrillProgramDialog::parameters() const
{
    drill::DrillParameters p;
    p.depth = depth_->value();
    p.safeHeight = safeHeight_->value();
    p.retractHeight = retractHeight_->value();
    p.plungeFeed = plungeFeed_->value();
    p.spindleSpeed = spindleSpeed_->value();
    p.peck = peck_->value();
    p.cycle = cycle_->currentIndex() == 1 ? drill::DrillCycle::Canned : drill::DrillCycle::Explicit;
    p.origin =
        origin_->currentIndex() == 1 ? drill::ProgramOrigin::Corner : drill::ProgramOrigin::Centre;
    return p;
}

void DrillProgramDialog::acceptIfPossible()
{
    // The check bears on the values together, as the fields alone limit each one only to its own
    // range. Returning without accept() keeps the dialog running with what was typed.
    if (const auto problem = drill::parameterProblem(parameters())) {
        problem_->setText(QString::fromStdString(*problem));
        problem_->show();
        adjustSize(); // room for the message, the fields keeping their spacing
        return;
    }
    // Ends exec() in ask() with Accepted, the one result for which parameters are returned.
    accept();
}

std::optional<drill::DrillParameters>
DrillProgramDialog::ask(QWidget* parent, const drill::DrillParameters& initial, LengthUnit unit)
{
    // The dialog lives until the end of this function, so its fields can still be read after
    // exec() has closed it.
    DrillProgramDialog dialog(parent, initial, unit);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.parameters();
}

} // namespace cercles
