#pragma once
// The program data a build makes (error tables), for tests and benchmarks that skip the
// start-up.
#include "core/meter/values/ErrorTables.h"

#include <QString>

// The error tables of every language from the folder.
inline void LoadErrorTablesFrom(const QString& data)
{
    LoadErrorTableFiles({data + "/fehtab.csv", data + "/fehtab_ru.csv", data + "/fehtab_pl.csv", data + "/fehtab_es.csv"});
}
