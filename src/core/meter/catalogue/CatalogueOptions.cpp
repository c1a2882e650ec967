#include "core/meter/catalogue/CatalogueOptions.h"
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/app/AppCore.h"
#include "core/platform/RuntimeLocale.h"

sCatalogueOptions CatalogueOptions()
{
    sCatalogueOptions options;
    if (const CAppCore* app = AppCore()) {
        options.advancedMode = app->Settings().advancedMode;
        options.useMacroForFiltering = app->Settings().useMacroForFiltering;
        options.userLevel = app->GetUserLevel();
        options.csvDecimalPoint = app->GetCsvDecimalPoint();
    }
    return options;
}

int UiLanguage()
{
    const int language = RuntimeLocale().language;
    return language >= 0 && language < kLanguageCount ? language : LANG_DE;
}
