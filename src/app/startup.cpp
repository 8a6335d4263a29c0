/*
 * Sets up application-wide text and font support: a French translator for Qt's own strings, and
 * substitute families that Qt tries when a requested font is missing.
 */
#include "startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace cercles {

void installFrenchTranslations(QApplication& application)
{
    // The application owns the translator, which has to outlive this call because installing it
    // makes no copy; one that fails to load is deleted at once.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void installFontSubstitutes()
{
    // Liberation Sans shares Arial's metrics, and MS Sans Serif's outline successor is close
    // to Arial too.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
}

} // namespace cercles
