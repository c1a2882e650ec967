/*
 * Supplies the catalogue's settings and interface language, with fallbacks: default options
 * without a host, German when the locale's language index lies outside 0..4.
 */
#include "core/meter/catalogue/CatalogueOptions.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/platform/RuntimeLocale.h"

sCatalogueOptions CatalogueOptions()
{
    const CCatalogueHost* host = CatalogueHost();
    return host ? host->GetCatalogueOptions() : sCatalogueOptions{};
}

int UiLanguage()
{
    const int language = RuntimeLocale().language;
    return language >= 0 && language < kLanguageCount ? language : LANG_DE;
}
