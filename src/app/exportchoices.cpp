/*
 * Reads the unit, the paper and the folder from the settings once, at construction, and serves
 * them from memory afterwards. Each setter returns early on an unchanged value; otherwise it
 * updates the member, writes the settings and only then emits changed(), so a slot already sees
 * the new value and may set it again without a loop.
 */
#include "exportchoices.h"

#include <QSettings>

namespace cercles {

namespace {

const QString kUnitKey = QStringLiteral("exports/unit");
const QString kPaperKey = QStringLiteral("exports/paper");
const QString kFolderKey = QStringLiteral("exports/folder");

// Stored as words, so that a settings file stays readable and a reordered enum cannot
// change a saved choice.
QString unitKey(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("in") : QStringLiteral("mm");
}

} // namespace

ExportChoices::ExportChoices(QObject* parent) : QObject(parent)
{
    const QSettings settings;
    // Any other text, a missing key included, leaves the member's default, millimetres.
    if (settings.value(kUnitKey).toString() == unitKey(LengthUnit::Inch))
        unit_ = LengthUnit::Inch;
    const QByteArray paper = settings.value(kPaperKey).toString().toUtf8();
    // A saved name that gives no paper leaves the default, A4.
    if (const auto saved = drilling::paperFromName(paper.toStdString()))
        paper_ = *saved;
    folder_ = settings.value(kFolderKey).toString();
}

void ExportChoices::setUnit(LengthUnit unit)
{
    if (unit == unit_)
        return;
    unit_ = unit;
    // Written at once rather than at exit, so the choice survives a session that ends badly.
    QSettings().setValue(kUnitKey, unitKey(unit));
    emit changed();
}

void ExportChoices::setPaper(drilling::Paper paper)
{
    if (paper == paper_)
        return;
    paper_ = paper;
    QSettings().setValue(kPaperKey, QString::fromUtf8(drilling::paperName(paper).data()));
    emit changed();
}

void ExportChoices::setFolder(const QString& folder)
{
    if (folder == folder_)
        return;
    folder_ = folder;
    QSettings().setValue(kFolderKey, folder);
    emit changed();
}

QString paperLabel(drilling::Paper paper)
{
    const std::string_view title = drilling::paperTitle(paper);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

QString unitLabel(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("Pouces (in)")
                                    : QStringLiteral("Millimètres (mm)");
}

} // namespace cercles
