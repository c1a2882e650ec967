#pragma once
// The meter that fuzz targets read files for: a meter of catalogue version 150 of the
// program's own catalogue (QV_PROGRAM_DATA), loaded on the first call. The zone is UTC, so
// no local hour occurs twice.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

inline CUSM& FuzzMeter()
{
    constexpr int CATALOGUE_VERSION = 150;
    static QTemporaryDir cache;
    static CMatrixCatalogue catalogue;
    static CUSM* meter = [] {
        qputenv("TZ", "UTC");
        tzset();
        if (!catalogue.Load(QV_PROGRAM_DATA, cache.path()))
            std::abort();
        SetMeterCatalogue(&catalogue);
        auto* m = new CUSM(QStringLiteral("F"), 0, 0);
        m->SetMatrixVersion(CATALOGUE_VERSION);
        return m;
    }();
    return *meter;
}
