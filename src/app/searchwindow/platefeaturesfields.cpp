/*
 * Lays out the entries for a plate's margin, central opening and fixing holes, and turns them into
 * the strings a search reads. Nothing is parsed here: fillTexts only trims and joins what was
 * typed, and showRefusal leaves the judgement to featuresRefusal and displays its answer. User
 * edits of the fields come out through one signal, changed().
 */
#include "platefeaturesfields.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cercles {

namespace {

// Trimmed, so that a field holding only spaces counts as empty.
std::string text(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

} // namespace

PlateFeaturesFields::PlateFeaturesFields(QWidget* parent) : QWidget(parent)
{
    const auto field = [&](QWidget* group, QFormLayout* into, const char* name,
                           const QString& label, const QString& empty) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        // What an empty field means.
        edit->setPlaceholderText(empty);
        into->addRow(label, edit);
        // textEdited is raised by typing and not by setText, so filling a field from code does not
        // emit changed().
        connect(edit, &QLineEdit::textEdited, this, &PlateFeaturesFields::changed);
        return edit;
    };
    auto* edges = new QGroupBox(QStringLiteral("Bord et ouverture"), this);
    auto* form = new QFormLayout(edges);
    margin_ = field(edges, form, "margin", QStringLiteral("Marge"), QStringLiteral("0"));
    opening_ = field(edges, form, "opening", QStringLiteral("Ouverture centrale"),
                     QStringLiteral("aucune"));

    auto* fixings = new QGroupBox(QStringLiteral("Fixations"), this);
    auto* fixingForm = new QFormLayout(fixings);
    fixingCount_ = new QSpinBox(fixings);
    fixingCount_->setObjectName(QStringLiteral("fixingCount"));
    fixingCount_->setRange(0, 360);
    // Qt shows this text in place of the number at the range's minimum, here 0.
    fixingCount_->setSpecialValueText(QStringLiteral("aucune"));
    fixingForm->addRow(QStringLiteral("Nombre"), fixingCount_);
    connect(fixingCount_, &QSpinBox::valueChanged, this, &PlateFeaturesFields::changed);
    fixingDiameter_ = field(fixings, fixingForm, "fixingDiameter", QStringLiteral("Diamètre"), {});
    boltCircle_ = field(fixings, fixingForm, "boltCircle", QStringLiteral("Cercle"), {});
    angle_ = field(fixings, fixingForm, "fixingAngle", QStringLiteral("Angle (°)"),
                   QStringLiteral("0"));
    // Without fixing holes their lengths mean nothing.
    const auto enableLengths = [this] {
        for (QLineEdit* edit : {fixingDiameter_, boltCircle_, angle_})
            edit->setEnabled(fixingCount_->value() > 0);
    };
    connect(fixingCount_, &QSpinBox::valueChanged, this, enableLengths);
    // The count starts at 0 without a valueChanged, so the first state has to be set by hand.
    enableLengths();

    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("featuresRefusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edges);
    layout->addWidget(fixings);
    layout->addWidget(refusal_);
}

void PlateFeaturesFields::fillTexts(SearchTexts& texts) const
{
    texts.margin = text(margin_);
    texts.opening = text(opening_);
    // Cleared first, so that a count of 0 leaves no fixings from an earlier filling.
    texts.fixings.clear();
    if (fixingCount_->value() > 0) {
        const std::string angle = text(angle_);
        // Six holes of 5 on a circle of 180 give "6:5:180", and "6:5:180:30" with an angle of 30.
        // An empty diameter still keeps its place, as in "6::180".
        texts.fixings = std::to_string(fixingCount_->value()) + ":" + text(fixingDiameter_) + ":" +
                        text(boltCircle_) + (angle.empty() ? "" : ":" + angle);
    }
}

std::optional<std::string> PlateFeaturesFields::showRefusal(const SearchTexts& texts)
{
    std::optional<std::string> refusal = featuresRefusal(texts);
    // The full stop is added for the label only; the caller gets the sentence without it. No
    // refusal empties the label.
    refusal_->setText(refusal ? QString::fromStdString(*refusal) + QStringLiteral(".")
                              : QString());
    return refusal;
}

} // namespace cercles
