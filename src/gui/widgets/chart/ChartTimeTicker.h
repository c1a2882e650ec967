#pragma once
// Tick labels of a time axis. The keys are the chart's local wall-clock times counted as
// seconds since 1970 (so no time zone moves them again); a label shows seconds, minutes or
// the date as the tick step needs, in the 12- or 24-hour clock.
#include <qcustomplot.h>

class CChartTimeTicker : public QCPAxisTickerDateTime
{
public:
    explicit CChartTimeTicker(int clockType);

    // The tick step in seconds for a span of seconds and the wanted number of ticks.
    static double ClockStep(double span, int ticks);
    // The label format for a tick step in seconds.
    QString FormatForStep(double step) const;

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    bool m_twelveHour;
    double m_step = 1;
};
