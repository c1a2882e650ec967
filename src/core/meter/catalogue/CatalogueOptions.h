#pragma once
// The settings the catalogue's rules depend on, as the application holds them now.
#include <QChar>

struct sCatalogueOptions
{
    bool advancedMode = false;         // "AdvancedMode": show X-flagged values
    bool useMacroForFiltering = false; // "UseMacroForFiltering"
    int userLevel = 0;                 // 0 Monitor .. 3 Expert
    QChar csvDecimalPoint = QLatin1Char('.'); // decimal point of numbers written to files
};

// Read from the application object; the defaults above while there is none.
sCatalogueOptions CatalogueOptions();
