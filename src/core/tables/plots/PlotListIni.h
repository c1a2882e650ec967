#pragma once
// The older text form of the user's plot definitions, "usrplot.ini", read once and never
// written. A line that starts with a blank is a curve of the selected meter: macro, minimum,
// maximum, colour as a decimal COLORREF and, optionally, a chart line-type code. Every
// other line starts a new definition named by it, after the control prefixes 0x01, 0x02
// (autoscale on), 0x03 and 0x04 (each followed by a hexadecimal number and ';').
#include "core/tables/plots/PlotListXml.h"

#include <QString>

// Appends the definitions of the file to target and returns how many. Definitions without
// curves and definitions named like one already in target are dropped. Curves whose macro
// is unknown are reported in *problems: a report text (empty when there are none) that the
// caller shows. A read error is shown, and the definitions closed before it are kept.
int ReadPlotListsIni(const QString& path, PlotListArray& target, QString* problems);
