/*
 * Shows six labelled state icons for the frame's meter. StateIcons has the state of each row
 * judged from the meter's values and limits and turns it into a picture, and paintEvent places the
 * pictures and renews the tooltips. mouseReleaseEvent tests clicks against the same ParCheckRect
 * that the tooltip uses. Each of them asks for the meter again, so no meter is kept here between
 * calls.
 */
#include "gui/widgets/status/WidgetStatusDisplay.h"

#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/status/StatusDisplayStates.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/report/ReportWnd.h"

#include <QMouseEvent>
#include <vector>

namespace {

constexpr int TEXT_STYLE = 0;
constexpr int LABEL_X = 65;
constexpr int ICON_X = 40;
constexpr int ICON_SIZE = 16;
// Indexed by ERow, as are LABELS and the result of StateIcons: a new row needs an entry at the
// same place in each.
constexpr std::array<int, CWidgetStatusDisplay::ROWS> ROW_Y = {55, 81, 107, 133, 159, 185};
constexpr std::array<unsigned, CWidgetStatusDisplay::ROWS> LABELS = {IDS_SOS,     IDS_AGC,   IDS_SNR,
                                                                     IDS_PROFILE, IDS_SWIRL, IDS_CONFIGURATION};
constexpr int TOOL_PARCHECK = 1, TOOL_AGC = 2;
constexpr int DETAILS_WIDTH = 300, DETAILS_HEIGHT = 250;

// One menu for all widgets of this class, null until SetParCheckMenu is called.
CWidgetStatusDisplay::ParCheckMenu g_parCheckMenu = nullptr;

// Reads a run of neighbouring slots: a count of 3 gives first, first + 1 and first + 2, so the
// slots of a group must be numbered without gaps.
std::vector<double> Values(const CUSM& meter, int first, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(meter.GetValue(first + i));
    return values;
}

} // namespace

CWidgetStatusDisplay::CWidgetStatusDisplay(QWidget* parent) : CDiagnosisWidget(parent) {}

void CWidgetStatusDisplay::SetParCheckMenu(ParCheckMenu menu)
{
    g_parCheckMenu = menu;
}

QRect CWidgetStatusDisplay::ParCheckRect()
{
    return QRect(ICON_X, ROW_Y[ROW_PARCHECK], ICON_SIZE, ICON_SIZE);
}

// Null when there is no meter, so callers test the result before they use it.
CParCheck* CWidgetStatusDisplay::ParCheck() const
{
    return GetMeter() ? AppCore()->GetParCheck(GetMeter()) : nullptr;
}

std::array<int, CWidgetStatusDisplay::ROWS> CWidgetStatusDisplay::StateIcons() const
{
    std::array<int, ROWS> icons{};
    // Rows that are not set below keep the picture for no data: all of them without a meter, the
    // last one without a parameter check.
    icons.fill(StatusDisplayIcon(DIAG_NO_DATA));
    const CUSM* meter = GetMeter();
    if (!meter)
        return icons;
    const sUsmLimits& limits = meter->GetLimits();
    const int paths = meter->IsThreePath() ? USM_THREE_PATHS : USM_PATHS;
    icons[ROW_SOS] = StatusDisplayIcon(SosState(meter->GetValue(SLOT_CM), Values(*meter, SLOT_C0, paths), limits));
    icons[ROW_AGC] = StatusDisplayIcon(AgcStatusState(meter->GetAgcStatus(nullptr, 0)));
    icons[ROW_SNR] = StatusDisplayIcon(
        SnrState(Values(*meter, SLOT_SNRUP0, paths), Values(*meter, SLOT_SNRDOWN0, paths), limits));
    icons[ROW_PROFILE] = StatusDisplayIcon(
        ProfileState(meter->GetValue(SLOT_PROFILFAKTOR), meter->GetValue(SLOT_SYMMETRIE), limits));
    // Swirl is read per level, so its count is USM_LEVELS and does not depend on the number of
    // paths.
    icons[ROW_SWIRL] = StatusDisplayIcon(SwirlState(Values(*meter, SLOT_DRALLWINKEL0, USM_LEVELS), limits));
    // The check supplies its picture directly, not by way of StatusDisplayIcon.
    if (const CParCheck* check = ParCheck())
        icons[ROW_PARCHECK] = check->GetStatusIcon();
    return icons;
}

void CWidgetStatusDisplay::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.DrawWidgetFrame(IDS_STATUS_DISPLAY);
    dc.SelectStyle(TEXT_STYLE);
    for (int row = 0; row < ROWS; ++row)
        DrawTextAt(dc, LABEL_X, ROW_Y[static_cast<std::size_t>(row)], DT_LEFT | DT_TOP,
                   LoadLangString(LABELS[static_cast<std::size_t>(row)]));
    const CUSM* meter = GetMeter();
    if (!meter)
        return;
    const std::array<int, ROWS> icons = StateIcons();
    for (int row = 0; row < ROWS; ++row)
        dc.DrawPng(ICON_X, ROW_Y[static_cast<std::size_t>(row)], icons[static_cast<std::size_t>(row)]);

    QString agcText;
    // StateIcons asked for the state alone; this second call collects the text that explains it.
    meter->GetAgcStatus(&agcText, 0);
    ToolTips().SetToolRect(TOOL_AGC, agcText, QRect(ICON_X, ROW_Y[ROW_AGC], ICON_SIZE, ICON_SIZE));
    QString summary;
    if (const CParCheck* check = ParCheck())
        summary = check->GetSummary();
    // The line break is added only after a summary, so that the hint about the right click does
    // not start with an empty line.
    if (!summary.isEmpty())
        summary += QLatin1Char('\n');
    ToolTips().SetToolRect(TOOL_PARCHECK, summary + LoadLangString(IDS_MORE_BY_RIGHT_CLICK), ParCheckRect());
}

void CWidgetStatusDisplay::mouseReleaseEvent(QMouseEvent* e)
{
    CParCheck* check = ParCheck();
    // True only if there is a check, which is why the branches below may use the pointer without
    // another test.
    const bool onCheck = check && ParCheckRect().contains(e->position().toPoint());
    if (onCheck && e->button() == Qt::RightButton) {
        if (g_parCheckMenu)
            g_parCheckMenu(this, GetMeter(), *check, e->globalPosition().toPoint());
        // The menu receives the check by a reference it can write through, so the icon and tooltip
        // are painted anew afterwards. The click counts as handled even when no menu is set.
        update();
        return;
    }
    if (e->button() != Qt::LeftButton || !onCheck) {
        CDiagnosisWidget::mouseReleaseEvent(e);
        return;
    }
    // Without details no window is opened.
    const QString details = check->GetDetails();
    if (details.isEmpty())
        return;
    CReportWnd report;
    // A reason is one line of any length: it wraps at the window's edge.
    report.SetWrapped(true);
    if (report.Open(this, true, DETAILS_WIDTH, DETAILS_HEIGHT)) {
        report.Write(details);
        report.DoModal();
    }
}
