#pragma once
// The check of the start page's entries when the user goes on: each entry is read in the
// page's order and stored into the settings as soon as it reads, so entries before a
// faulty one stay stored. Paths must name a file in an existing folder.
#include "core/inspection/InspectionSettings.h"

#include <QString>

// What the start page holds, as typed and chosen.
struct sStartPageEntries
{
    QString duration;
    bool newLog = true;
    bool cacheOrigin = true;
    int sosSource = SOS_SOURCE_PROGRAM;
    QString manualSos;
    bool showAgaInput = true;
    QString reportPath;
    QString newLogPath;
    int refMode = REF_MODE_NONE;
    QString refPath;
    QString existingLogPath;
};

// The entry a failed check points the user at.
enum class EStartPageField { None, Duration, ManualSos, ReportPath, NewLogPath, RefPath, ExistingLogPath };

struct sStartPageCheck
{
    EStartPageField field = EStartPageField::None;
    QString message; // the warning: the entry's label and "ungültig" (a path's with the path and
                     // why), or the cache's shortness

    bool Ok() const { return field == EStartPageField::None; }
};

// samplesTaken: the seconds of history the meter holds, which a log from the cache needs.
sStartPageCheck ValidateStartPage(const sStartPageEntries& entries, int samplesTaken, CInspectionSettings& settings);
