#pragma once
// The settings the catalogue's rules depend on, as the application holds them now.
#include "core/util/UserLevel.h"

#include <QChar>

struct sCatalogueOptions
{
    bool advancedMode = false;         // "AdvancedMode": show X-flagged values
    bool useMacroForFiltering = false; // "UseMacroForFiltering"
    int userLevel = USER_LEVEL_MONITOR;
    QChar csvDecimalPoint = QLatin1Char('.'); // decimal point of numbers written to files
};

// Read from the catalogue's host (the application); the defaults above while there is none.
sCatalogueOptions CatalogueOptions();
