/*
 * Plots one group of a meter's values over a time window, with one point per curve and second.
 * Filling or using a combo ends in UpdateChart, which plots the window from the meter's samples or
 * the log; the timer then has UpdateData append the seconds since. Both work on m_windowStart,
 * m_first and m_end: a point's index is its time minus m_windowStart, and m_end is the first
 * second not yet plotted. The sets must be built before the group combo is filled, as its entries
 * are positions in them.
 */
#include "gui/widgets/trend/WidgetTrend.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/ValueSlots.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/ui/widgets/WindowUtils.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartExport.h"
#include "gui/widgets/trend/TrendExport.h"

#include <QMenu>
#include <QTimerEvent>
#include <algorithm>
#include <iterator>

namespace {

constexpr double STEP_FRACTION = 0.2;  // the window moves on by a fifth of the range
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int MINUTES_PER_HOUR = 60;
constexpr std::int64_t OFFSET_BLOCK_SECONDS = 15 * 60;
// Layout of the two combos and the chart, in pixels.
constexpr int MARGIN = 10;
constexpr int GROUP_COMBO_MIN_WIDTH = 160;
constexpr int GROUP_COMBO_EXTRA = 10;
constexpr int RANGE_COMBO_WIDTH = 120;
constexpr int RANGE_COMBO_RIGHT = 130;
constexpr int CHART_GAP = 20;
constexpr int CHART_BOTTOM = 30;
const QString AXIS_TITLE_FORMAT = QStringLiteral("%s %s");
const QString RANGE_ITEM_FORMAT = QStringLiteral("%d %s");

} // namespace

CWidgetTrend::CWidgetTrend(QWidget* parent, int defaultGroup)
    : CWidget(parent), m_defaultGroup(defaultGroup), m_chart(new CChart(this, IDC_CHART)),
      m_groupCombo(new CSparkColorCombo), m_rangeCombo(new CSparkColorCombo)
{
    // Qt then leaves the background alone, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_meter = m_frameMeter = GetFrameUsm(this, false);
    m_groupCombo->Create(false, QRect(), this, IDC_GROUP);
    m_rangeCombo->Create(false, QRect(), this, IDC_RANGE);
    BuildSets();
    // QComboBox::activated comes from the user's choice, not from setCurrentIndex, so the Fill
    // methods call the handlers themselves.
    connect(m_groupCombo, &QComboBox::activated, this, &CWidgetTrend::OnGroupSelected);
    connect(m_rangeCombo, &QComboBox::activated, this, &CWidgetTrend::OnRangeSelected);
    connect(m_chart, &CChart::RightClicked, this, &CWidgetTrend::OnChartRightClick);
    // The range goes first: m_group is still -1, so this sets m_range without plotting, and
    // filling the groups then makes the first plot.
    FillRangeCombo();
    FillGroupCombo();
    m_timer = startTimer(TIMER_MS);
}

CWidgetTrend::~CWidgetTrend() = default;

// Inside a main frame this has no lasting effect, since TakeFrameMeter asks the frame again and
// overwrites the meter given here.
void CWidgetTrend::SetFrameMeter(CUSM* meter)
{
    m_frameMeter = meter;
    TakeFrameMeter();
}

void CWidgetTrend::FollowFrame()
{
    if (FindFrameHost(this))
        m_frameMeter = GetFrameUsm(this, false);
}

void CWidgetTrend::TakeFrameMeter()
{
    FollowFrame();
    // Compared before m_meter is replaced. No meter counts as the six-path layout, so going from
    // none to a six-path meter keeps the groups.
    const bool layoutChanged = (m_meter && m_meter->IsThreePath()) != (m_frameMeter && m_frameMeter->IsThreePath());
    m_meter = m_frameMeter;
    // A meter with another path layout has other groups.
    if (layoutChanged)
    {
        BuildSets();
        FillGroupCombo();
    }
    else
        UpdateChart();
}

void CWidgetTrend::BuildSets()
{
    m_sets = BuildTrendSets(m_meter && m_meter->IsThreePath());
}

// Points into m_sets, so the result is stale once BuildSets has run. Null while no group is
// chosen.
const CTrendSet* CWidgetTrend::Group() const
{
    return m_group >= 0 && m_group < static_cast<int>(m_sets.size()) ? &m_sets[static_cast<std::size_t>(m_group)]
                                                                    : nullptr;
}

void CWidgetTrend::FillRangeCombo()
{
    // Read before clear(), which resets the current index to -1.
    const int previous = m_rangeCombo->currentIndex();
    m_rangeCombo->clear();
    for (int minutes : RANGE_MINUTES)
    {
        // An hour itself stays in minutes: 60 reads as 60 minutes, 240 as 4 hours.
        const bool hours = minutes > MINUTES_PER_HOUR;
        const QString text = Sprintf(RANGE_ITEM_FORMAT, hours ? minutes / MINUTES_PER_HOUR : minutes,
                                     LoadLangString(hours ? IDS_TREND_HOURS : IDS_TREND_MINUTES));
        m_rangeCombo->addItem(text, minutes * SECONDS_PER_MINUTE);
    }
    // Offered just while a log player replays this meter.
    if (FindLogPlayerForUsm(m_meter))
        m_rangeCombo->addItem(LoadLangString(IDS_TREND_ALL_LOG_DATA), ALL_LOG_DATA);
    // When a replay ends with the whole log chosen, the old index 6 no longer exists among the six
    // ranges, and the choice falls back to index 2, ten minutes.
    m_rangeCombo->setCurrentIndex(previous >= 0 && previous < m_rangeCombo->count() ? previous : DEFAULT_RANGE_INDEX);
    SetComboDropHeight(m_rangeCombo, m_rangeCombo->count());
    OnRangeSelected();
}

void CWidgetTrend::FillGroupCombo()
{
    const int previous = m_groupCombo->currentIndex();
    m_groupCombo->clear();
    m_widestName = 0;
    for (std::size_t i = 0; i < m_sets.size(); ++i)
    {
        const QString name = LoadLangString(m_sets[i].nameId);
        m_groupCombo->addItem(name, static_cast<int>(i));
        m_widestName = std::max(m_widestName, MeasureText(name, 0).width());
    }
    // The choice is kept by position and clamped to the new list: index 12 of 13 groups becomes 10
    // when a three-path meter leaves 11. The clamp needs at least one entry, which BuildTrendSets
    // provides for both layouts.
    const int wanted = previous >= 0 ? previous : m_defaultGroup;
    m_groupCombo->setCurrentIndex(std::clamp(wanted, 0, m_groupCombo->count() - 1));
    m_groupCombo->resize(ComboWidth(), m_groupCombo->height());
    OnGroupSelected();
}

int CWidgetTrend::ComboWidth() const
{
    return std::max(m_widestName + GROUP_COMBO_EXTRA, GROUP_COMBO_MIN_WIDTH);
}

void CWidgetTrend::OnGroupSelected()
{
    m_group = m_groupCombo->currentIndex() >= 0 ? m_groupCombo->currentData().toInt() : -1;
    UpdateChart();
}

void CWidgetTrend::OnRangeSelected()
{
    if (m_rangeCombo->currentIndex() < 0)
        return;
    const int data = m_rangeCombo->currentData().toInt();
    if (data == ALL_LOG_DATA)
        m_allLogData = true;
    else
    {
        // A zoom made on the whole log is dropped on the change to a sliding window.
        if (m_allLogData)
            m_chart->UndoZoom();
        // Also replaces the log's sample count, which UpdateChart puts into m_range while the
        // whole log is shown.
        m_range = data;
        m_allLogData = false;
    }
    UpdateChart();
}

// Converts seconds to the chart's day number, looking up the start of the quarter hour and adding
// the rest as a fraction of a day. Time 1000 lies in block 1, which starts at 900, so 100 / 86400
// is added. Negative times round down, not towards zero: -900 is in block -1 and -901 in block -2.
double CWidgetTrend::OleDate(std::int64_t time)
{
    const std::int64_t block = time >= 0 ? time / OFFSET_BLOCK_SECONDS : (time + 1) / OFFSET_BLOCK_SECONDS - 1;
    if (block != m_offsetBlock)
    {
        m_offsetBlock = block;
        m_offsetBlockOle = TimeToVariantTime(block * OFFSET_BLOCK_SECONDS);
    }
    return m_offsetBlockOle + static_cast<double>(time - block * OFFSET_BLOCK_SECONDS) / CChart::SECONDS_PER_DAY;
}

void CWidgetTrend::SetUpChart()
{
    m_chart->Reset();
    m_chart->SetNullValue(NULL_VALUE);
    m_chart->SetTimeAxis(true, AppCore()->GetClockType());
    m_chart->SetLegendShown(true);
    m_chart->SetTableShown(false);
    m_chart->SetAxisTitles(QString(), QString());
    m_chart->SetYRange(std::nullopt);
}

void CWidgetTrend::SetXLimits()
{
    m_chart->SetXRange({OleDate(m_windowStart), OleDate(m_windowStart + m_range)});
}

// Does nothing without a group or a range, which lets the constructor fill the combos one after
// the other. Otherwise it sets the time bounds, sizes the chart and then writes the points, since
// their indices depend on the final m_windowStart.
void CWidgetTrend::UpdateChart()
{
    const CTrendSet* group = Group();
    if (!group || m_range == 0)
        return;
    ++m_replots;
    SetUpChart();
    CDlgLogPlayer* player = FindLogPlayerForUsm(m_meter);
    m_replaying = player != nullptr;
    if (m_allLogData)
    {
        m_first = CDlgLogPlayer::GetStartTime(player);
        // One point per second of the log; the window is the whole log and does not slide.
        m_range = CDlgLogPlayer::GetSampleCount(player);
        m_end = m_first + m_range;
        m_windowStart = m_first;
    }
    else
    {
        // A 600 s range moves on in steps of 120 s.
        m_step = static_cast<int>(m_range * STEP_FRACTION);
        if (player)
            m_end = m_first = CDlgLogPlayer::GetStartTime(player);
        else
        {
            // The current second is left to the next UpdateData. With 100 samples and a 600 s
            // range the plot starts 101 s back, so the loop below asks for ages 101 down to 1.
            m_end = Clock::NowSecs();
            const int samples = m_meter ? m_meter->GetSampleCount() : 0;
            m_first = m_end - std::min<std::int64_t>(m_range, samples + 1);
        }
        AlignWindow();
    }
    SetXLimits();
    m_curves = static_cast<int>(group->values.size());
    m_chart->SetCurveCount(m_curves);
    m_chart->SetPointCount(std::max(m_range, 0));
    CUsmValueTable* log = m_allLogData && m_meter ? m_meter->GetValueStore()->GetLogSource() : nullptr;
    for (std::int64_t t = m_first; t < m_end; ++t)
    {
        const int point = static_cast<int>(t - m_windowStart);
        const double x = OleDate(t);
        for (const sTrendWert& value : group->values)
        {
            double y = NO_VALUE;
            if (m_allLogData)
                y = log ? log->GetValueAtTime(value.slot, t) : NO_VALUE;
            else if (m_meter)
                y = m_meter->GetValue(value.slot, static_cast<int>(m_end - t));
            // NULL_VALUE is what SetUpChart declared as the chart's null value, so a missing
            // reading is not plotted as a number.
            m_chart->SetPoint(value.index, point, x, HasValue(y) ? static_cast<float>(y) : NULL_VALUE);
        }
    }
    for (const sTrendWert& value : group->values)
    {
        QString label;
        if (m_meter)
            m_meter->GetValueLabel(label, value.slot);
        m_chart->SetCurveLabel(value.index, label);
        // Eight colours are enough for the largest group, the outer AGC one; a ninth curve would
        // start again with the first.
        const std::size_t colour = static_cast<std::size_t>(value.index) % std::size(CURVE_COLOURS);
        m_chart->SetCurveStyle(value.index, {CURVE_COLOURS[colour], CHART_PLOT_LINE, CHART_MARKER_NONE,
                                             CHART_LINE_TYPE_CODES[1]});
    }
    UpdateAxisTitle();
    m_chart->EndUpdate();
}

// With m_first 1030, m_end 1630, a range of 600 and a step of 120, the window starts at 1020; 1630
// is past its end at 1620, so both start and m_first move to 1140. The double remainder rounds
// negative times down to the minute as well.
void CWidgetTrend::AlignWindow()
{
    // The window starts at a whole minute and moves on until the newest point lies inside
    // it; the first plotted time never lies before it.
    m_windowStart = m_first - ((m_first % SECONDS_PER_MINUTE) + SECONDS_PER_MINUTE) % SECONDS_PER_MINUTE;
    // A step of zero would loop here without end.
    while (m_step > 0 && m_end >= m_windowStart + m_range)
    {
        m_windowStart += m_step;
        m_first = std::max(m_first, m_windowStart);
    }
}

// The age counts seconds back from the newest sample, 0 being the newest. The caller must have
// checked that there is a group.
void CWidgetTrend::PlotPoint(std::int64_t time, std::int64_t age)
{
    const int point = static_cast<int>(time - m_windowStart);
    const double x = OleDate(time);
    for (const sTrendWert& value : Group()->values)
    {
        const double y = m_meter ? m_meter->GetValue(value.slot, static_cast<int>(age)) : NO_VALUE;
        m_chart->SetPoint(value.index, point, x, HasValue(y) ? static_cast<float>(y) : NULL_VALUE);
    }
}

// Clears the time as well as the value, for as many curves as the last full plot set up.
void CWidgetTrend::EmptyPoint(std::int64_t time)
{
    for (int curve = 0; curve < m_curves; ++curve)
        m_chart->SetPoint(curve, static_cast<int>(time - m_windowStart), NULL_VALUE, NULL_VALUE);
}

// The points and the window's start move by the same step, so the index of a second stays its time
// minus m_windowStart.
void CWidgetTrend::MoveWindowOn()
{
    m_chart->ShiftLeft(m_step);
    m_windowStart += m_step;
    m_first += m_step;
    SetXLimits();
}

void CWidgetTrend::UpdateData(std::int64_t time)
{
    // The whole log is already plotted, so just the time is noted.
    if (m_allLogData)
    {
        m_end = time;
        return;
    }
    if (!Group() || m_step <= 0)
        return;
    // At m_end - 1 the second is already plotted and nothing is added. Further back, with m_end
    // 1000 and time 990, the points 991 to 999 are emptied and m_end becomes 991; a time before
    // m_first needs a full plot.
    if (time < m_end - 1)
    {
        // The replay moved back, or the clock was set back.
        if (time >= m_first)
        {
            for (std::int64_t t = time + 1; t < m_end; ++t)
                EmptyPoint(t);
            m_end = time + 1;
        }
        else
            UpdateChart();
    }
    else if (time - m_end >= m_range)
    {
        // A range or more ahead (a clock set forward, a replay moved on): plot anew, and
        // take only the last range's points instead of walking through the gap.
        UpdateChart();
        // During a replay UpdateChart begins at the log's start, which may still be far behind.
        // With a range of 600 and time 5000, plotting resumes at 4401.
        if (m_end < time + 1 - m_range)
        {
            m_chart->Data().Clear();
            m_end = m_first = time + 1 - m_range;
            AlignWindow();
            SetXLimits();
        }
    }
    // Takes each missed second in turn, so a late timer tick leaves no hole in the curves.
    while (m_end <= time)
    {
        while (m_end >= m_windowStart + m_range)
            MoveWindowOn();
        PlotPoint(m_end, time - m_end);
        ++m_end;
    }
    UpdateAxisTitle();
    m_chart->EndUpdate();
}

void CWidgetTrend::UpdateAxisTitle()
{
    const CTrendSet* group = Group();
    if (!group || group->values.empty() || !m_meter)
        return;
    QString unit;
    m_meter->GetValueUnit(unit, group->values.front().slot);
    // The title stays as it is and is tried again with the next UpdateData, so it appears once a
    // proper unit is reported. The first curve's unit stands for the whole group.
    if (unit.startsWith(u'?'))
        return;
    const QString bracketed = unit.isEmpty() ? QString() : u'(' + unit + u')';
    m_chart->SetAxisTitles(QString(), Sprintf(AXIS_TITLE_FORMAT, LoadLangString(group->nameId), bracketed));
}

void CWidgetTrend::OnTick()
{
    if (!m_meter)
        return;
    if (m_replaying)
    {
        // A player that has gone since the last plot leaves the trend to the live values.
        if (CDlgLogPlayer* player = FindLogPlayerForUsm(m_meter))
            UpdateData(CDlgLogPlayer::GetReplayTime(player));
        else
            UpdateChart();
        return;
    }
    UpdateData(Clock::NowSecs());
}

// The command numbers double as the string ids of the menu texts, so changing one changes the text
// that is loaded.
QList<int> CWidgetTrend::ChartMenuCommands() const
{
    QList<int> commands = {ID_EXPORT, ID_PRINT};
    if (m_chart->IsZoomed())
        commands << ID_UNDO_ZOOM;
    return commands;
}

void CWidgetTrend::OnChartCommand(int command)
{
    if (command == ID_EXPORT)
    {
        CTrendExport dialog(this);
        RunModal(dialog);
    }
    else if (command == ID_PRINT)
        PrintChart(this, m_chart, QString());
    else if (command == ID_UNDO_ZOOM)
        m_chart->UndoZoom();
}

void CWidgetTrend::OnChartRightClick(QPoint globalPos)
{
    QMenu menu(this);
    for (int command : ChartMenuCommands())
        menu.addAction(LoadLangString(static_cast<unsigned>(command)))->setData(command);
    // exec returns null when the menu is closed without a choice.
    if (const QAction* chosen = menu.exec(globalPos))
        OnChartCommand(chosen->data().toInt());
}

bool CWidgetTrend::event(QEvent* event)
{
    switch (CAppEvent::MessageOf(event))
    {
    // The texts are reloaded by filling both combos again, which keeps the chosen positions and
    // replots.
    case WM_APP_LANGUAGE_CHANGED:
        FillRangeCombo();
        FillGroupCombo();
        return true;
    case WM_APP_METER_SELECTED:
        TakeFrameMeter();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        FollowFrame();
        // A change in the list that leaves the current meter alone costs no replot.
        if (m_frameMeter != m_meter)
            TakeFrameMeter();
        return true;
    case WM_APP_METER_PATHS_CHANGED:
        FollowFrame();
        // The meter may be the same object with a new layout, which the comparison in
        // TakeFrameMeter could not notice, so the groups are rebuilt in any case.
        m_meter = m_frameMeter;
        BuildSets();
        FillRangeCombo();
        FillGroupCombo();
        return true;
    case WM_APP_REPLAY_CHANGED:
        // wParam holds the address of the meter concerned; replays of others are ignored.
        // Refilling adds or removes the whole-log entry and replots, which updates m_replaying.
        if (static_cast<const CAppEvent*>(event)->wParam() == reinterpret_cast<std::uintptr_t>(m_meter))
            FillRangeCombo();
        return true;
    case WM_APP_REPLAY_MOVED:
        // The replayed curve ends at the player's time, not at the trend's own last second.
        if (m_replaying && static_cast<const CAppEvent*>(event)->wParam() == reinterpret_cast<std::uintptr_t>(m_meter))
            OnTick();
        return true;
    default:
        return CWidget::event(event);
    }
}

void CWidgetTrend::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        OnTick();
    else
        CWidget::timerEvent(event);
}

void CWidgetTrend::resizeEvent(QResizeEvent* event)
{
    CWidget::resizeEvent(event);
    if (width() <= 0 || height() <= 0)
        return;
    const int comboHeight = m_groupCombo->sizeHint().height();
    m_groupCombo->setGeometry(MARGIN, MARGIN, ComboWidth(), comboHeight);
    m_rangeCombo->setGeometry(width() - RANGE_COMBO_RIGHT, MARGIN, RANGE_COMBO_WIDTH, comboHeight);
    // With a height of 400 and combos 24 high, the chart starts at 44 and is 346 high, ending 10
    // above the bottom edge.
    m_chart->setGeometry(MARGIN, comboHeight + CHART_GAP, width() - 2 * MARGIN, height() - comboHeight - CHART_BOTTOM);
}

void CWidgetTrend::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    DrawPanelRect(dc, rect());
}
