/*
 * Holds the one option set shared by the whole process and reduces the runtime language to a valid
 * index, German if out of range.
 */
#include "meter/catalogue/CatalogueOptions.h"
#include "meter/catalogue/CatalogueTypes.h"
#include "platform/RuntimeLocale.h"

sCatalogueOptions& CatalogueOptions()
{
    static sCatalogueOptions options;
    return options;
}

int UiLanguage()
{
    const int language = RuntimeLocale().language;
    return language >= 0 && language < kLanguageCount ? language : LANG_DE;
}
