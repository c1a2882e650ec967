#pragma once
// The program's five languages in tests, chosen as the user's setting chooses them: the
// string tables beside the test program, the locale with the catalogue's texts, and Qt's
// own texts.
#include "core/app/AppCore.h"
#include "core/meter/catalogue/CatalogueTypes.h"

#include <QCoreApplication>
#include <ostream>

struct sTestLanguage
{
    int index;
    const char* code;
};

inline constexpr sTestLanguage TEST_LANGUAGES[] = {
    {LANG_DE, "de"}, {LANG_EN, "en"}, {LANG_ES, "es"}, {LANG_PL, "pl"}, {LANG_RU, "ru"}};

inline void PrintTo(const sTestLanguage& language, std::ostream* out)
{
    *out << language.code;
}

inline void SelectTestLanguage(int language)
{
    AppCore()->SetExecutableDir(QCoreApplication::applicationDirPath());
    AppCore()->SetLanguage(language);
}
