/*
 * Keeps one atomic pointer to the locale record in force. The records are constant statics, so
 * selecting only swaps the pointer, and a reference fetched earlier stays valid but keeps
 * describing the old language.
 */
#include "core/platform/RuntimeLocale.h"

#include <atomic>

namespace {

const sRuntimeLocale& Record(int language)
{
    // Before any choice numbers are written like the C library's default locale.
    static const sRuntimeLocale initial{-1, QLocale::c(), QLatin1Char('.'), 1252};
    static const sRuntimeLocale records[5] = {
        {0, QLocale(QLocale::German, QLocale::Germany), QLatin1Char(','), 1252},
        {1, QLocale(QLocale::English, QLocale::UnitedStates), QLatin1Char('.'), 1252},
        {2, QLocale(QLocale::Russian, QLocale::Russia), QLatin1Char(','), 1251},
        {3, QLocale(QLocale::Polish, QLocale::Poland), QLatin1Char(','), 1250},
        {4, QLocale(QLocale::Spanish, QLocale::Spain), QLatin1Char(','), 1252},
    };
    if (language == -1)
        return initial;
    return (language >= 0 && language < 5) ? records[language] : records[1];
}

std::atomic<const sRuntimeLocale*> g_current{nullptr};

} // namespace

const sRuntimeLocale& RuntimeLocale()
{
    // Null until the first selection; the initial record then stands in.
    const sRuntimeLocale* current = g_current.load();
    return current ? *current : Record(-1);
}

void SelectRuntimeLocale(int language)
{
    // A negative index becomes 1 here, since Record(-1) would return the initial record instead of
    // English.
    g_current.store(&Record(language < 0 ? 1 : language));
}
