#pragma once
// The settings the catalogue's rules depend on. The application sets them when it reads
// its settings and when the user logs in; tests set them directly.
#include <QChar>

struct sCatalogueOptions
{
    bool advancedMode = false;         // "AdvancedMode": show X-flagged values
    bool useMacroForFiltering = false; // "UseMacroForFiltering"
    int userLevel = 0;                 // 0 Monitor .. 3 Expert
    QChar csvDecimalPoint = QLatin1Char('.'); // decimal point of texts written to files
};

sCatalogueOptions& CatalogueOptions();
