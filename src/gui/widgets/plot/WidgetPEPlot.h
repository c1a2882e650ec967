#pragma once
// The chart of the plots screen: the curves of one plot definition, live. Once a second
// every curve gains the current value of its meter, over a ten-minute window that moves on
// by two minutes when it is full. The y axis shows the curves' common unit or, when their
// units differ, every curve in per cent of its own range. A read-out cursor and the table
// with the graph give the values at a chosen time, also of a curve whose value lies off its
// range and so off the graph; the data can be saved as CSV and the chart as a JPEG.
#include "core/meter/modbus/MbId.h"
#include "core/platform/Colour.h"
#include "gui/ui/widgets/Widget.h"

#include <QChar>
#include <cstdint>
#include <vector>

// Beside a value in the table that lies above or below its curve's range.
constexpr QChar OFF_SCALE_ABOVE(0x25B2);
constexpr QChar OFF_SCALE_BELOW(0x25BC);

class CChart;
class CUSM;
class Cusewert;
struct sPlotList;
class CPlotEntry;

class CWidgetPEPlot : public CWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_CHART = 1001;
    static constexpr int TIMER_MS = 1000;
    // The window: 600 points of one second; full, it moves on by a fifth.
    static constexpr int WINDOW_SECONDS = 600;
    static constexpr int STEP_SECONDS = 120;
    static constexpr int POINTS = WINDOW_SECONDS;
    static constexpr int STEP_POINTS = STEP_SECONDS;
    // Table columns: meter, value name, value at the cursor, [range in percent mode,] unit.
    static constexpr int TABLE_COLUMNS_COMMON = 4;
    static constexpr int TABLE_COLUMNS_PERCENT = 5;
    static constexpr int CURSOR_MARKER = 0;

    // One curve.
    struct sSubs
    {
        CUSM* meter = nullptr;
        const Cusewert* definition = nullptr;
        double minimum = 0;
        double maximum = 0;
        COLORREF colour = 0;
        int lineType = 1;
        // The range the plot definition gives, kept while the common unit's range rules.
        double ownMinimum = 0;
        double ownMaximum = 0;
    };

    explicit CWidgetPEPlot(QWidget* parent = nullptr);
    ~CWidgetPEPlot() override;

    // Shows the plot (none: an empty chart) for the window's meter.
    void LoadPlot(CUSM* meter, const sPlotList* plot);
    // The one-second work, at the time given (seconds since 1970).
    void Tick(std::int64_t now);

    // Asks for a file and writes the plotted data; WriteCsv reports its own errors.
    void SaveCsv();
    bool WriteCsv(const QString& path) const;
    void SaveImage();
    void UndoZoom();
    bool IsZoomed() const;

    // The stored y value; with inPercent set, a per cent stored in percent mode is turned
    // back into the value.
    double GetPointValue(int point, int curve, bool inPercent) const;
    // Moves the read-out cursor to the OLE date t (0 hides it).
    void SetCursorTime(double t);

    CChart* GetChart() const { return m_chart; }
    const std::vector<sSubs>& GetCurves() const { return m_subs; }
    bool IsPercentMode() const { return m_percent; }
    std::int64_t GetWindowStart() const { return m_windowStart; }
    int GetCurrentPoint() const { return m_currentPoint; }
    double GetCursorTime() const { return m_cursorTime; }

signals:
    // A box zoom ended: the screen shows or hides its reset button.
    void ZoomChanged();

protected:
    // Where the values and units come from: the meter's registrations. Tests give their own.
    virtual bool ReadCurveValue(std::size_t curve, double& value) const;
    virtual QString ReadCurveUnit(std::size_t curve) const;

    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<sSubs> BuildCurves(CUSM* meter, const sPlotList& plot) const;
    bool SameCurves(const std::vector<sSubs>& curves) const;
    void Clear();
    void SetupChart();
    void TakeCurves(std::vector<sSubs> curves);
    void StyleCurves();
    // The legend's meter and value names as they are now: a meter may have been renamed.
    void ShowCurveNames();
    void MoveWindowOn(std::int64_t now);
    bool UpdateAxisMode(bool firstSample);
    void ApplyCommonMode(bool firstSample, const QString& unit);
    void ApplyPercentMode(bool firstSample);
    // Every stored point of a curve as a value, whatever the chart holds now.
    std::vector<double> StoredValues(int curve) const;
    void StoreValues(int curve, const std::vector<double>& values, bool asPercent);
    bool InsideGraph() const;
    void OnMouseMoved(QPoint pos);
    void FillTable(int point);
    QString FormatValue(const sSubs& curve, double value) const;
    // The text with a mark when the value lies off the curve's range.
    static QString WithOffScaleMark(const sSubs& curve, double value, const QString& text);
    void OnLanguageChanged();
    double Ole(std::int64_t time) const;

    CChart* m_chart;
    std::vector<sSubs> m_subs;
    mutable CMbId m_registrations;
    std::int64_t m_windowStart = 0;
    std::int64_t m_firstValueTime = 0;  // 0 until a value was plotted
    std::int64_t m_lastTick = 0;
    double m_cursorTime = 0;            // OLE date; 0 = no cursor
    int m_currentPoint = -1;            // the point of the last tick
    int m_firstValidPoint = 0;
    int m_timer = 0;
    bool m_percent = false;
    bool m_storedAsPercent = false;     // the chart's points are per cents
    bool m_autoscale = true;
    bool m_autoscaleChanged = false;
    bool m_newPlot = false;
    bool m_unitsKnown = false;
    bool m_zoomStarted = false;
};
