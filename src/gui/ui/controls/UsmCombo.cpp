/*
 * Lists the site's meters as rows whose data is the meter's address, with null for the row of all
 * meters. In follow-frame mode a user's choice goes out as WM_APP_METER_SELECTED, and the messages
 * handled in event bring the row back in line with the frame's meter; a plain chooser only refills
 * its list. FillUsms loses the selection, so its callers here select a row afterwards.
 */
#include "gui/ui/controls/UsmCombo.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QVariant>

namespace {

CUSM* FirstMeter()
{
    if (!AppCore() || AppCore()->GetMeters().empty())
        return nullptr;
    return AppCore()->GetMeters().front();
}

// The address is stored as an integer so that findData can compare rows by value. A row does not
// keep its meter alive.
QVariant ItemData(const CUSM* meter) { return QVariant::fromValue(reinterpret_cast<quintptr>(meter)); }

} // namespace

CUsmCombo::CUsmCombo(QWidget* parent) : CSparkColorCombo(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so following
    // the frame does not send the selection out again.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { OnSelChange(); });
}

CUsmCombo::~CUsmCombo() = default;

bool CUsmCombo::Create(const QRect& rect, QWidget* parent, int id)
{
    return CSparkColorCombo::Create(false, rect, parent, id);
}

void CUsmCombo::FillUsms()
{
    clear();
    const int meters = AppCore() ? static_cast<int>(AppCore()->GetMeters().size()) : 0;
    SetComboDropHeight(this, meters + (m_allShown ? 1 : 0));
    if (m_allShown)
        addItem(LoadLangString(IDS_ALL_USMS), ItemData(nullptr));
    if (!AppCore())
        return;
    for (CUSM* meter : AppCore()->GetMeters())
        addItem(meter->GetName(), ItemData(meter));
}

void CUsmCombo::SelectUsm(const CUSM* meter)
{
    const int row = findData(ItemData(meter));
    setCurrentIndex(row >= 0 ? row : (count() > 0 ? 0 : -1));
}

void CUsmCombo::FillAndSelect(const CUSM* meter)
{
    FillUsms();
    SelectUsm(meter);
}

CUSM* CUsmCombo::GetSelectedUsm() const
{
    if (currentIndex() < 0)
        return m_followFrame ? FirstMeter() : nullptr;
    return reinterpret_cast<CUSM*>(currentData().value<quintptr>());
}

void CUsmCombo::FillAndKeep()
{
    // By the row's data: "Alle USMs" stays chosen too.
    const QVariant kept = currentIndex() < 0 ? QVariant() : currentData();
    FillUsms();
    // Filling an empty combo makes its first row current, so the index is set in either case: to
    // the kept row, or to -1 when nothing was chosen or the meter is gone.
    setCurrentIndex(kept.isValid() ? findData(kept) : -1);
}

void CUsmCombo::OnSelChange()
{
    if (!m_followFrame)
        return;
    CUSM* meter = currentIndex() < 0 ? FirstMeter() : GetSelectedUsm();
    SendAppMessage(GetFrameWindow(this), WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(meter),
                   reinterpret_cast<std::intptr_t>(this));
}

void CUsmCombo::SelectFrameUsm()
{
    SelectUsm(GetFrameUsm(this, m_allShown));
}

void CUsmCombo::focusInEvent(QFocusEvent* e)
{
    CSparkColorCombo::focusInEvent(e);
    m_usmAtFocus = GetSelectedUsm();
}

COLORREF CUsmCombo::GetFaceColor() const
{
    if (m_followFrame && IsFormReplayingOnDashboard(this))
        return CLR_REPLAY;
    return CSparkColorCombo::GetFaceColor();
}

bool CUsmCombo::event(QEvent* e)
{
    // A plain chooser's meter is the user's choice: the frame's messages do not move it.
    if (!m_followFrame) {
        if (CAppEvent::MessageOf(e) == WM_APP_METER_LIST_CHANGED) {
            FillAndKeep();
            return true;
        }
        if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
            FillAndKeep();
            return CSparkColorCombo::event(e);
        }
        return CSparkColorCombo::event(e);
    }
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_SCREEN_CHANGED:
        // The flag must be set before the list is filled, as it decides whether the row for all
        // meters exists.
        m_allShown = static_cast<CAppEvent*>(e)->wParam() != 0;
        FillUsms();
        SelectFrameUsm();
        update();
        return true;
    case WM_APP_METER_SELECTED:
        SelectFrameUsm();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        FillUsms();
        SelectFrameUsm();
        return true;
    case WM_APP_REPLAY_CHANGED:
        update();
        return true;
    // The current meter is read before the refill clears the rows. The base class gets the event
    // too.
    case WM_APP_LANGUAGE_CHANGED:
        // "All USMs" in the new language; the choice stays.
        FillAndSelect(GetSelectedUsm());
        return CSparkColorCombo::event(e);
    default:
        return CSparkColorCombo::event(e);
    }
}
