/*
 * Paints a one-line strip with the state, performance, flow, gas velocity, speed of sound and
 * switches of one meter, or a single worst state for the whole site. OnAppMessage chooses m_meter
 * and then calls FollowSelection, which settles whether all meters are shown; paintEvent only
 * reads the outcome. CStripValues decides for one paint whether values come from the meter as the
 * screens show it or from its own samples. m_shownState records the state picture of the latest
 * paint, 0 if it drew none.
 */
#include "gui/widgets/status/WidgetUsmStatus.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/status/UsmStatusStrip.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/status/PerformanceGauge.h"

namespace {

constexpr int TEXT_STYLE = 0;
constexpr int ICON_TOP = 4;
constexpr int ICON_SIZE = 32;
constexpr int GAUGE_TEXT_INDENT = 37;
constexpr int ARROW_INDENT = 20, ARROW_TOP = 12;
constexpr int FLOW_TEXT_INDENT = 41;
constexpr int SEPARATOR_MARGIN = 5;
constexpr int SWITCH_INDENT = 4, SWITCH_WIDTH = 28, SWITCH_STEP = 40;
constexpr COLORREF BOTTOM_LINE = 0xD4D4D4;
constexpr COLORREF SEPARATOR = 0xDEDEDE;
constexpr COLORREF BACKGROUND = 0xFFFFFF;
// The switches take the ids from TOOL_FIRST_SWITCH upwards, so the state's id must stay below it.
constexpr int TOOL_STATE = 1, TOOL_FIRST_SWITCH = 2;

void Separator(CScreenDC& dc, int x, int height)
{
    DrawVLine(dc, x, SEPARATOR_MARGIN, height - SEPARATOR_MARGIN, SEPARATOR, 1);
}

// The meter as the strip reads it: as the screens show it (a replayed log's values while the
// log player replays it), or its own samples, for the screens that show the live meter.
class CStripValues
{
public:
    // A null m_own selects the meter's shown values in every method below. That is the case when
    // own is false, and also when the meter returns no store.
    CStripValues(const CUSM& meter, bool own) : m_meter(meter), m_own(own ? meter.GetValueStore() : nullptr) {}

    double Value(int slot) const { return m_own ? m_own->GetOwnValue(slot, 0) : m_meter.GetValue(slot); }
    bool Short(int slot, std::int16_t* out) const
    {
        return m_own ? m_own->GetOwnValueShort(slot, out, 0) : m_meter.GetValueShort(slot, out);
    }
    QString Text(int slot) const
    {
        QString text;
        if (m_own)
            m_own->GetOwnValueText(text, slot, 0);
        else
            m_meter.GetValueText(text, slot);
        return text;
    }
    QString Unit(int slot) const
    {
        QString unit;
        if (m_own)
            m_own->GetOwnUnit(unit, slot);
        else
            m_meter.GetValueUnit(unit, slot);
        return unit;
    }

private:
    // Held by reference for the length of one paint; the object must not outlive the meter.
    const CUSM& m_meter;
    const CUsmValueStore* m_own;
};

// A value of the meter with its label and unit from x to the strip's right edge.
void ValueColumn(CScreenDC& dc, const CStripValues& values, unsigned labelId, int slot, const QRect& rect)
{
    const QString value = values.Text(slot);
    const QString unit = values.Unit(slot);
    const QString label = LoadLangString(labelId);
    DrawLabelValueUnit(dc, &label, value, &unit, rect);
}

} // namespace

CWidgetUsmStatus::CWidgetUsmStatus(QWidget* parent) : CWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CWidgetUsmStatus::sizeHint() const
{
    return QSize(MIN_WIDTH, ROW_HEIGHT);
}

QSize CWidgetUsmStatus::minimumSizeHint() const
{
    return QSize(MIN_WIDTH, ROW_HEIGHT);
}

bool CWidgetUsmStatus::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_SCREEN_CHANGED: {
        // Kept until the next screen change, because the selection messages do not carry it and
        // FollowSelection needs it each time.
        m_allOffered = message.wParam() != 0;
        // The frame's selection comes first; the form's meter stands in when the frame has none.
        CUSM* selection = GetFrameUsm(this, true);
        m_meter = selection ? selection : GetFormUsm(this);
        FollowSelection();
        return true;
    }
    case WM_APP_METER_SELECTED:
    case WM_APP_METER_LIST_CHANGED:
        // With no selection in the frame, a meter that still belongs to the site stays in the
        // strip.
        if (CUSM* selection = GetFrameUsm(this, true))
            m_meter = selection;
        // A meter that left the site is never painted again: the form's meter takes its place.
        else if (AppCore() && !AppCore()->HasUsm(m_meter))
            m_meter = GetFormUsm(this);
        FollowSelection();
        return true;
    case WM_APP_LANGUAGE_CHANGED:
    case WM_APP_REPLAY_CHANGED:
    case WM_APP_METERS_SAMPLED:
        // These messages leave the choice of the meter alone, so a repaint with fresh texts and
        // values is enough.
        update();
        return true;
    default:
        return false;
    }
}

void CWidgetUsmStatus::SetShowsReplay(bool replay)
{
    if (replay == m_showsReplay)
        return;
    m_showsReplay = replay;
    update();
}

void CWidgetUsmStatus::FollowSelection()
{
    // One selected meter in the frame is enough to return to the strip of a single meter.
    m_allMeters = m_allOffered && !GetFrameUsm(this, true);
    update();
}

void CWidgetUsmStatus::PaintAllMeters(CScreenDC& dc, const QRect& client)
{
    std::vector<sMeterStatusWord> words;
    if (AppCore()) {
        for (const CUSM* meter : AppCore()->GetMeters()) {
            std::int16_t word = 0;
            const bool present = meter->GetValueShort(SLOT_USE09STATUS, &word);
            // A meter without a status word stays in the list, marked as not present. The cast
            // keeps the bits of the signed value: -32768 becomes 0x8000.
            words.push_back({present, static_cast<std::uint16_t>(word)});
        }
    }
    const sStatusStripLayout at = StatusStripLayout(client.left(), client.right());
    const sStatusIcon state = WorstStateIcon(words);
    m_shownState = state.png;
    dc.DrawPng(at.stateX, ICON_TOP, state.png);
    ToolTips().SetToolRect(TOOL_STATE, LoadLangString(state.textId), QRect(at.stateX, ICON_TOP, ICON_SIZE, ICON_SIZE));
    // No switches are drawn in this mode, so the tooltips left by an earlier paint of a single
    // meter have to go.
    for (int i = 0; i < SWITCH_COUNT; ++i)
        ToolTips().RemoveTool(TOOL_FIRST_SWITCH + i);
}

void CWidgetUsmStatus::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    const QRect client = rect();
    dc.FillSolidRect(client, BACKGROUND);
    dc.DrawTopShadow();
    dc.FillSolidRect(QRect(0, client.height() - 1, client.width(), 1), BOTTOM_LINE);
    // Cleared before any of the early returns, so that a paint without a meter does not leave the
    // former picture's id behind.
    m_shownState = 0;
    if (m_allMeters) {
        PaintAllMeters(dc, client);
        return;
    }
    if (!m_meter)
        return;
    const CUSM& meter = *m_meter;
    // The flag is inverted: a strip that does not show the replay reads the meter's own samples.
    const CStripValues values(meter, !m_showsReplay);
    dc.SelectStyle(TEXT_STYLE);
    const sStatusStripLayout at = StatusStripLayout(client.left(), client.right());

    std::int16_t word = 0;
    const bool present = values.Short(SLOT_USE09STATUS, &word);
    const auto status = static_cast<std::uint16_t>(word);
    const sStatusIcon state = OverallStateIcon(present, status);
    m_shownState = state.png;
    dc.DrawPng(at.stateX, ICON_TOP, state.png);
    ToolTips().SetToolRect(TOOL_STATE, LoadLangString(state.textId), QRect(at.stateX, ICON_TOP, ICON_SIZE, ICON_SIZE));
    // Without a status word only the state icon is drawn, and the switch tooltips of an earlier
    // paint are removed.
    if (!present) {
        for (int i = 0; i < SWITCH_COUNT; ++i)
            ToolTips().RemoveTool(TOOL_FIRST_SWITCH + i);
        return;
    }

    const double performance = values.Value(SLOT_PERFORMANCE);
    // A missing performance leaves its place empty; the separator and the columns after it keep
    // their positions.
    if (IsShownValue(performance)) {
        DrawPerformanceGauge(dc, at.performanceX, ICON_TOP, performance, meter.GetLimits(), true);
        QRect text = client;
        // The text begins 5 pixels after the gauge, which is 32 wide.
        text.setLeft(at.performanceX + GAUGE_TEXT_INDENT);
        const QString percent = QStringLiteral("%");
        DrawLabelValueUnit(dc, nullptr, Sprintf(u"%.0f", performance), &percent, text);
        dc.SelectStyle(TEXT_STYLE);
    }
    Separator(dc, at.separator1X, client.height());

    const QString flow = values.Text(SLOT_VOLUMENSTROM);
    // The arrow is chosen from the formatted flow text, together with whether the value counts as
    // shown.
    dc.DrawPng(at.flowX + ARROW_INDENT, ARROW_TOP,
               FlowArrowIcon(flow, IsShownValue(values.Value(SLOT_VOLUMENSTROM))));
    // QRect::right() is the last pixel inside, hence the + 1: with right() = 799 and x = 700 the
    // width is 100. The rectangles of the three columns overlap, as each reaches the strip's right
    // edge; only their left edges differ.
    const auto from = [&](int x) { return QRect(x, client.top(), client.right() - x + 1, client.height()); };
    ValueColumn(dc, values, IDS_FLOW, SLOT_VOLUMENSTROM, from(at.flowX + FLOW_TEXT_INDENT));
    ValueColumn(dc, values, IDS_GAS_VELOCITY, SLOT_VWK, from(at.velocityX));
    ValueColumn(dc, values, IDS_SOS, SLOT_CM, from(at.sosX));
    dc.SelectStyle(TEXT_STYLE);
    Separator(dc, at.separator2X, client.height());

    const auto switches = SwitchIcons(status);
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        // A step of 40 leaves 12 pixels between tooltip areas 28 wide; the third switch starts 4 +
        // 80 = 84 pixels after switchesX.
        const int x = at.switchesX + SWITCH_INDENT + i * SWITCH_STEP;
        const sStatusIcon& icon = switches[static_cast<std::size_t>(i)];
        dc.DrawPng(x, ICON_TOP, icon.png);
        // Set on each paint, since the text follows the switch's state and the place follows the
        // strip's width.
        ToolTips().SetToolRect(TOOL_FIRST_SWITCH + i, LoadLangString(icon.textId),
                               QRect(x, ICON_TOP, SWITCH_WIDTH, ICON_SIZE));
    }
}
