#pragma once
// What the inspection report shows besides the inspection: the site with its picture and
// the meter's parameter-check status.
#include "core/inspection/report/PdfInspectionReport.h"

class CUSM;

sInspectionReportContext InspectionReportContext(const CUSM* meter);
