#pragma once
// A plot definition: the curves of one user chart. Each curve is a value of a meter (the
// window's, every meter of the site, or one meter), drawn in a colour and a line type
// against its own y range or the one the curves share.
#include "core/platform/Colour.h"
#include "core/tables/lists/ListHead.h"
#include "core/tables/lists/ListUsm.h"

#include <QString>
#include <vector>

class Cusewert;

// Where a definition is stored; fixed when it is made.
enum EPlotListKind {
    PLOT_PREDEFINED = LIST_PREDEFINED, // "defplot.xml" beside the program, read only
    PLOT_USER = LIST_USER,             // "usrplot.xml" in the settings folder
    PLOT_SITE = LIST_SITE,             // the "usrplot" element of the site file
};

// Which meters the curves refer to.
enum EPlotListScope {
    PLOT_SCOPE_SELECTED = 0, // every curve is SELECTED_USM
    PLOT_SCOPE_ALL = 1,      // at least one curve is ALL_USM
    PLOT_SCOPE_CHOSEN = 2,   // curves name meters of the site
};

class CPlotEntry
{
public:
    static constexpr double DEFAULT_MINIMUM = 0.0;
    static constexpr double DEFAULT_MAXIMUM = 1.0;

    CPlotEntry(int which, const Cusewert* definition, CUSM* meter = nullptr)
        : which(which), meter(which == FIXED_USM ? meter : nullptr), definition(definition)
    {
    }

    int which;          // SELECTED_USM, ALL_USM or FIXED_USM
    CUSM* meter;        // the meter of a FIXED_USM curve, else null
    const Cusewert* definition; // not owned
    COLORREF colour = 0; // not used for ALL_USM curves: the chart colours each meter's curve
    double minimum = DEFAULT_MINIMUM;
    double maximum = DEFAULT_MAXIMUM;
    int lineType = 1;   // 1..6

    // "sel", "all" or the meter's name.
    QString GetUsmText() const { return ListUsmShortText(which, meter); }
    bool SameMeter(const CPlotEntry& other) const { return which == other.which && meter == other.meter; }
};

struct sPlotList : sListHead
{
    bool autoscale = false; // the chart scales the y axis itself; the curves' limits are not used
    std::vector<CPlotEntry> curves;

    // True with an ALL_USM curve or two curves of different meters, the window's meter
    // counting as a meter of its own.
    bool HasSeveralUsms() const;
    // True for an empty filter; otherwise when a curve's value passes the filter for the meter.
    bool IsShownForUsm(const CUSM* meter, const QString& filter) const;
    // The palette's in-use marks become those of this definition's curves.
    void MarkUsedColors() const;
};
