/*
 * Answers questions about a plot's curves as a set: whether they span several meters, whether a
 * filter lets the plot through for a meter, and which palette colours they take.
 */
#include "core/tables/plots/PlotList.h"

#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/plots/PlotPalette.h"

bool sPlotList::HasSeveralUsms() const
{
    const CPlotEntry* first = nullptr;
    for (const CPlotEntry& curve : curves) {
        if (curve.which == ALL_USM)
            return true;
        // Comparing with the first curve is enough, as two curves that differ can't both equal it.
        if (first && !curve.SameMeter(*first))
            return true;
        if (!first)
            first = &curve;
    }
    return false;
}

bool sPlotList::IsShownForUsm(const CUSM* meter, const QString& filter) const
{
    if (filter.isEmpty())
        return true;
    for (const CPlotEntry& curve : curves) {
        if (Cusewert::MatchesFilter(curve.definition, meter, filter))
            return true;
    }
    return false;
}

void sPlotList::MarkUsedColors() const
{
    // Without this, marks set for another plot would stay.
    ClearPlotColorMarks();
    for (const CPlotEntry& curve : curves) {
        if (curve.which != ALL_USM)
            MarkPlotColor(curve.colour);
    }
}
