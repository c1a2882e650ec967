/*
 * Gives the plot tests full control over what the chart reads and when. CTestPlot replaces the two
 * reading hooks of CWidgetPEPlot with lookups in maps that a test fills; PlotWidgetTest supplies
 * three meters, a plot of fixed size and a helper that builds curves. A test loads a plot, sets
 * values, and then calls Tick with a time counted from T0(), so no timer or connection takes part.
 */
#pragma once
// The user plot chart with values and units the test sets, on meters of the site that
// never connect, with the clock frozen at a whole minute.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "core/tables/plots/PlotList.h"
#include "gui/widgets/plot/WidgetPEPlot.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"

#include <map>

class CTestPlot : public CWidgetPEPlot
{
public:
    using CWidgetPEPlot::CWidgetPEPlot;
    // Values and units by the curve's macro; a macro without a value reads nothing.
    std::map<QString, double> values;
    std::map<QString, QString> units;

protected:
    // The lookup goes by macro alone, so curves of different meters with the same macro read the
    // same value. On a missing macro the result is false and value stays untouched, which the plot
    // stores as a gap.
    bool ReadCurveValue(std::size_t curve, double& value) const override
    {
        const auto it = values.find(GetCurves()[curve].definition->macro);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
    // Curves without an entry share "m/s". A plot therefore stays out of per cent mode unless a
    // test sets differing units.
    QString ReadCurveUnit(std::size_t curve) const override
    {
        const auto it = units.find(GetCurves()[curve].definition->macro);
        return it == units.end() ? QStringLiteral("m/s") : it->second;
    }
};

class PlotWidgetTest : public MeterTest
{
protected:
    // 2027-03-05 10:00:00 local time.
    static QDateTime Start() { return QDateTime(QDate(2027, 3, 5), QTime(10, 0)); }

    void SetUp() override
    {
        MeterTest::SetUp();
        Clock::SetFixed(Start());
        // The settings live in theApp and outlast a single test, so the option is set outright:
        // false separates the CSV columns with semicolons.
        theApp.Settings().csvTrennzeichen = false;
        sUsmSettings settings;
        for (int i = 0; i < 3; ++i) {
            settings.ipAddress = QStringLiteral("10.0.0.%1").arg(i + 1);
            m_meters.push_back(theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                             settings, QStringLiteral("M%1").arg(i + 1), 0, 0, false));
        }
        m_plot = std::make_unique<CTestPlot>();
        m_plot->resize(800, 400);
    }

    // The plot goes first because its curves point to meters. The loop asks theApp and not
    // m_meters, since a test may have removed a meter whose pointer is still in the vector.
    void TearDown() override
    {
        m_plot.reset();
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        Clock::Release();
        MeterTest::TearDown();
    }

    static std::int64_t T0() { return Start().toSecsSinceEpoch(); }

    // The defaults give a curve of the selected meter with the range 0 to 1. For FIXED_USM the
    // caller must still set the meter member.
    CPlotEntry Curve(const char* macro, COLORREF colour, double minimum = 0, double maximum = 1, int which = SELECTED_USM)
    {
        CPlotEntry c(which, s_catalogue->FindByMacro(nullptr, QString::fromLatin1(macro)));
        c.colour = colour;
        c.minimum = minimum;
        c.maximum = maximum;
        return c;
    }

    // Plain pointers into theApp, which owns the meters; index 0 is "M1".
    std::vector<CUSM*> m_meters;
    std::unique_ptr<CTestPlot> m_plot;
};
