/*
 * Ties a Czech translator for Qt's base texts to the application's lifetime, or discards it at
 * once when loading fails.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace kv::ui {

bool installCzechQtTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // The file name is joined from the parts, as in "qtbase_cs".
    if (!translator->load(czech, u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kv::ui
