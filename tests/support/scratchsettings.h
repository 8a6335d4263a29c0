#pragma once

// Points the program's settings (QSettings) and Qt's standard folders at a scratch folder of
// the test program's own, so that no test reads or writes the real user's settings. Called
// once, before the first QSettings is made; the folder goes with the program.

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace cercles::testing {

inline void useScratchSettings()
{
    static QTemporaryDir folder;
    QStandardPaths::setTestModeEnabled(true);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("cercles-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("cercles-tests"));
}

// Empties the scratch settings, for a test that starts from none.
inline void clearScratchSettings()
{
    QSettings().clear();
}

} // namespace cercles::testing
