#pragma once
// The dashboard's trend: the recent history of one group of values of the frame's meter
// over a chosen time range, plotted once and then moved on by one point per curve every
// second. While the log player replays the meter it follows the replay time; "Alle Log
// Daten" shows the whole replayed log at once. A right click offers export, printing and
// undoing a zoom.
#include "core/platform/Colour.h"
#include "gui/ui/widgets/Widget.h"
#include "gui/widgets/trend/TrendSet.h"

#include <QList>
#include <cstdint>
#include <vector>

class CChart;
class CDlgLogPlayer;
class CSparkColorCombo;
class CUSM;

class CWidgetTrend : public CWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_CHART = 8233, IDC_GROUP = 8234, IDC_RANGE = 8235;
    static constexpr int ID_EXPORT = 333, ID_PRINT = 334, ID_UNDO_ZOOM = 335;
    static constexpr int TIMER_MS = 1000;
    static constexpr double NULL_VALUE = -9999.0;
    // The time ranges offered, in minutes, and the one chosen when there is no choice.
    static constexpr int RANGE_MINUTES[] = {1, 5, 10, 30, 60, 240};
    static constexpr int DEFAULT_RANGE_INDEX = 2;
    static constexpr int ALL_LOG_DATA = -1;
    static constexpr COLORREF CURVE_COLOURS[] = {0x00BD84, 0xD2C246, 0x764B16, 0x0000FF,
                                                 0x9F52AA, 0x00CCFF, 0x00FF00, 0xFF0000};

    CWidgetTrend(QWidget* parent, int defaultGroup);
    ~CWidgetTrend() override;

    // Outside a main frame (tests, demonstrations), the meter to show in place of the
    // frame's current meter, taken at once.
    void SetFrameMeter(CUSM* meter);
    CUSM* GetMeter() const { return m_meter; }

    CChart* GetChart() const { return m_chart; }
    CSparkColorCombo* GroupCombo() const { return m_groupCombo; }
    CSparkColorCombo* RangeCombo() const { return m_rangeCombo; }
    const std::vector<CTrendSet>& GetSets() const { return m_sets; }
    int GetRange() const { return m_range; }
    int GetStep() const { return m_step; }
    std::int64_t GetWindowStart() const { return m_windowStart; }
    std::int64_t GetFirst() const { return m_first; }
    std::int64_t GetEnd() const { return m_end; }
    bool IsAllLogData() const { return m_allLogData; }
    // How often the chart was plotted anew.
    int GetReplotCount() const { return m_replots; }

    // Plots the group's history anew.
    void UpdateChart();
    // Moves the chart on to time T (live: now; replaying: the replay time).
    void UpdateData(std::int64_t time);
    // The one-second timer's work.
    void OnTick();
    // The chart menu's commands, in menu order, and what each does.
    QList<int> ChartMenuCommands() const;
    void OnChartCommand(int command);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Inside a main frame, the frame's current meter is the one to show.
    void FollowFrame();
    void TakeFrameMeter();
    void BuildSets();
    void FillRangeCombo();
    void FillGroupCombo();
    void OnRangeSelected();
    void OnGroupSelected();
    void OnChartRightClick(QPoint globalPos);
    void SetUpChart();
    void SetXLimits();
    void AlignWindow();
    void PlotPoint(std::int64_t time, std::int64_t age);
    void EmptyPoint(std::int64_t time);
    void MoveWindowOn();
    void UpdateAxisTitle();
    double OleDate(std::int64_t time);
    int ComboWidth() const;
    const CTrendSet* Group() const;

    CUSM* m_frameMeter = nullptr;
    CUSM* m_meter = nullptr;
    int m_defaultGroup;
    CChart* m_chart;
    CSparkColorCombo* m_groupCombo;
    CSparkColorCombo* m_rangeCombo;
    std::vector<CTrendSet> m_sets;
    int m_group = -1;
    int m_range = 0;
    int m_step = 0;
    int m_curves = 0;
    std::int64_t m_windowStart = 0;
    std::int64_t m_first = 0;
    std::int64_t m_end = 0;
    int m_widestName = 0;
    bool m_replaying = false;
    bool m_allLogData = false;
    int m_timer = 0;
    int m_replots = 0;
    // Local-time offsets change only at quarter hours: one look-up per quarter.
    std::int64_t m_offsetBlock = -1;
    double m_offsetBlockOle = 0;
};
