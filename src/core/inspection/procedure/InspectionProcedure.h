#pragma once
// One speed-of-sound inspection of a meter from start to end: the settings with the
// meter's file, the wizard pages, the reference log, the log (recorded anew or read from a
// file), the speed of sound by its source, the PDF report and the log file. The windows
// are behind CInspectionPages, so the order of the steps runs without them.
#include "core/inspection/report/PdfInspectionReport.h"

class CInspectionSettings;
class CUSM;
class QObject;

// Page results: continue, back; anything else cancels.
constexpr int PAGE_CONTINUE = 1466;
constexpr int PAGE_BACK = 3;

class CInspectionPages
{
public:
    virtual ~CInspectionPages() = default;

    // Each page edits the settings in place.
    virtual int ShowStartPage(CInspectionSettings& settings) = 0;
    virtual int ShowGasInputPage(CInspectionSettings& settings) = 0;
    // Waits for a live log to be recorded and reads the meter's one-time values; false
    // when the user cancelled.
    virtual bool ShowReadEndPage(CInspectionSettings& settings) = 0;
    // The report's wait cursor, error box and viewer.
    virtual sInspectionReportHooks ReportHooks() = 0;
    // The window that owns the procedure's message boxes.
    virtual QObject* Owner() = 0;
};

// Everything it makes is files and messages. Cancelling a page ends the inspection; a new
// log has its settings file written before its recording starts.
void RunInspectionProcedure(CUSM* meter, CInspectionPages& pages);
