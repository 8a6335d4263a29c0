/*
 * Keeps the drilling parameters between runs in QSettings, with a separate group for each unit.
 * Values are stored as they stand, without conversion, so millimetre and inch settings never mix.
 * Loading fills each missing number from the unit's defaults, then checks the whole set and falls
 * back to the defaults entirely if it makes no valid program. The keys and words written by
 * saveDrillParameters are those loadDrillParameters looks for, and must change together.
 */
#include "drillprogramsettings.h"

#include <QSettings>

namespace cercles {

namespace {

QString group(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("programmePercage/in")
                                    : QStringLiteral("programmePercage/mm");
}

double number(const QSettings& store, const QString& key, double fallback)
{
    bool ok = false;
    const double value = store.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

drill::DrillParameters loadDrillParameters(LengthUnit unit)
{
    const drill::DrillParameters defaults = drill::defaultDrillParameters(unit);
    QSettings store;
    store.beginGroup(group(unit));
    drill::DrillParameters p;
    p.depth = number(store, QStringLiteral("profondeur"), defaults.depth);
    p.safeHeight = number(store, QStringLiteral("securite"), defaults.safeHeight);
    p.retractHeight = number(store, QStringLiteral("degagement"), defaults.retractHeight);
    p.plungeFeed = number(store, QStringLiteral("avance"), defaults.plungeFeed);
    p.spindleSpeed = number(store, QStringLiteral("broche"), defaults.spindleSpeed);
    p.peck = number(store, QStringLiteral("debourrage"), defaults.peck);
    // Any word but "g81", and a missing one too, gives Explicit, whatever the defaults say. The
    // origin below follows the same pattern, with Centre for all but "coin".
    p.cycle = store.value(QStringLiteral("cycle")).toString() == QLatin1String("g81")
                  ? drill::DrillCycle::Canned
                  : drill::DrillCycle::Explicit;
    p.origin = store.value(QStringLiteral("origine")).toString() == QLatin1String("coin")
                   ? drill::ProgramOrigin::Corner
                   : drill::ProgramOrigin::Centre;
    // Settings edited by hand into something impossible are not offered again.
    return drill::parameterProblem(p) ? defaults : p;
}

void saveDrillParameters(const drill::DrillParameters& p, LengthUnit unit)
{
    QSettings store;
    store.beginGroup(group(unit));
    store.setValue(QStringLiteral("profondeur"), p.depth);
    store.setValue(QStringLiteral("securite"), p.safeHeight);
    store.setValue(QStringLiteral("degagement"), p.retractHeight);
    store.setValue(QStringLiteral("avance"), p.plungeFeed);
    store.setValue(QStringLiteral("broche"), p.spindleSpeed);
    store.setValue(QStringLiteral("debourrage"), p.peck);
    // The choices are stored as words and not as enum values, so reordering the enums leaves saved
    // settings readable.
    store.setValue(QStringLiteral("cycle"), p.cycle == drill::DrillCycle::Canned
                                                ? QStringLiteral("g81")
                                                : QStringLiteral("explicite"));
    store.setValue(QStringLiteral("origine"), p.origin == drill::ProgramOrigin::Corner
                                                  ? QStringLiteral("coin")
                                                  : QStringLiteral("centre"));
}

} // namespace cercles
