/*
 * Keeps the installed translators in one static list, so that each selection first takes out the
 * previous language's and then loads one translator per catalogue.
 */
#include "core/util/QtTranslations.h"

#include "core/util/LogCategories.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {

// "qt" names Qt's catalogue of its base modules; the browser engine's menus have their own.
constexpr const char* CATALOGUES[] = {"qt", "qtwebengine"};

std::vector<std::unique_ptr<QTranslator>>& Installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

void SelectQtTranslations(const QString& languageCode)
{
    auto& installed = Installed();
    // The application holds bare pointers to the translators, so they are taken out before clear()
    // destroys them.
    for (const auto& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : CATALOGUES) {
        auto translator = std::make_unique<QTranslator>();
        const QString name = QStringLiteral("%1_%2").arg(QLatin1String(catalogue), languageCode);
        // For "de" the names are "qt_de" and "qtwebengine_de"; one that does not load leaves the
        // other still to be tried.
        if (!translator->load(name, folder)) {
            qCInfo(lcUtil) << "no Qt translations" << name << "in" << folder;
            continue;
        }
        // A translator that is not installed stays out of the list and is destroyed at the end of
        // this pass.
        if (QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    }
}
