/*
 * Joins a list of value lists with the values grid on one screen and turns the screen's messages
 * and button ids into changes of both. The list holds the selection, and m_current remembers which
 * one the grid was given, so that ShowSelection acts only on a change. Messages reach OnMessage
 * through an event filter on the screen; some reload everything through OnMeterSelected, others
 * only compare through ShowSelection. Signals tell the outside when to lay out or repaint.
 * m_customLists picks the kind of list and decides which buttons and messages apply.
 */
#include "gui/tables/screens/ValuesScreenContent.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/lists/ListUsmValues.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QLineEdit>

CValuesScreenContent::CValuesScreenContent(bool customLists, QWidget* screen, QLineEdit* filter)
    : QObject(screen)
    , m_customLists(customLists)
    , m_screen(screen)
    , m_filter(filter)
    , m_list(customLists ? static_cast<CValueListHoverList*>(new CListCustomLists(screen))
                         : new CListUsmValues(screen))
    , m_grid(new CGridValues(screen))
{
    m_list->SetDlgCtrlID(IDC_LIST);
    m_grid->setObjectName(QStringLiteral("ctrl%1").arg(IDC_GRID));
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(kFilterDelayMs);
    m_recordClock.setInterval(kRecordClockMs);
    connect(&m_filterTimer, &QTimer::timeout, this, [this] { m_list->SetFilter(m_filter->text()); });
    connect(&m_recordClock, &QTimer::timeout, this, &CValuesScreenContent::OnRecordClock);
    // Each change restarts the single-shot timer, so the filter is applied once, kFilterDelayMs
    // after the last keystroke. Without a filter field the timer is not started here, and its
    // handler, which reads the field, does not run.
    if (m_filter)
        connect(m_filter, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(); });
    screen->installEventFilter(this);
    OnMeterSelected();
}

CValuesScreenContent::~CValuesScreenContent()
{
    m_screen->removeEventFilter(this);
}

CListCustomLists* CValuesScreenContent::GetCustomLists() const
{
    // The cast holds because the constructor creates a CListCustomLists exactly when m_customLists
    // is set.
    return m_customLists ? static_cast<CListCustomLists*>(m_list) : nullptr;
}

QString CValuesScreenContent::GetTitle() const
{
    if (!m_current)
        return {};
    // A list of one meter gets the meter's name in front: meter "A" with list "B" gives "A: B". A
    // list of several meters shows its title alone.
    if (m_meter && !m_current->HasSeveralUsms())
        return m_meter->GetName() + QStringLiteral(": ") + m_current->GetTitle();
    return m_current->GetTitle();
}

bool CValuesScreenContent::ShowsSeveralUsmsIcon() const
{
    return m_current && m_current->HasSeveralUsms();
}

sValuesScreenButtons CValuesScreenContent::GetButtons() const
{
    sValuesScreenButtons buttons;
    buttons.recording = m_grid->IsRecording();
    // The meter's own value lists offer only the recording state; the other buttons keep their
    // defaults.
    if (!m_customLists)
        return buttons;
    const bool userList = m_current && !IsPredefinedList(m_current);
    buttons.deleteEnabled = userList && !buttons.recording;
    buttons.addEnabled = !buttons.recording;
    if (m_current)
        buttons.defaultIcon = FindRememberedValueList(false) == m_current ? IDP_IS_DEFAULT : IDP_SET_DEFAULT;
    buttons.editShown = userList;
    buttons.editEnabled = userList && !buttons.recording;
    return buttons;
}

QString CValuesScreenContent::GetRecordingText() const
{
    if (!m_grid->IsRecording())
        return {};
    return LoadLangString(IDS_RECORD_DURATION).replace(QStringLiteral("%s"), FormatHms(m_grid->GetRecordTicks()));
}

void CValuesScreenContent::OnIconButton(int iconId)
{
    // The cases below repeat the conditions of GetButtons, so the id of a disabled button changes
    // nothing.
    const bool recording = m_grid->IsRecording();
    CListCustomLists* lists = GetCustomLists();
    switch (iconId) {
    case IDP_DELETE:
        if (lists && !recording && m_current && !IsPredefinedList(m_current))
            lists->DeleteSelectedList();
        break;
    case IDP_EDIT:
        if (lists && !recording && m_current && !IsPredefinedList(m_current))
            lists->AddOrEditList(m_list->GetSelectedList());
        break;
    case IDP_ADD:
        if (lists && !recording)
            lists->AddOrEditList(nullptr);
        break;
    // The two default icons act as a switch: GetButtons shows this one on the remembered list, and
    // clicking it passes null to forget that list.
    case IDP_IS_DEFAULT:
        if (lists)
            SetRememberedListTitle(nullptr);
        break;
    case IDP_SET_DEFAULT:
        if (lists)
            SetRememberedListTitle(m_list->GetSelectedList());
        break;
    case IDP_RECORD_START:
        if (!recording) {
            m_grid->StartRecording();
            // Starting can leave the grid without a recording, so the clock runs only once the
            // grid confirms one.
            if (m_grid->IsRecording())
                m_recordClock.start();
        }
        break;
    case IDP_RECORD_STOP:
        if (recording) {
            m_grid->StopRecording();
            // The recording may still be running after this call; the clock then goes on.
            if (!m_grid->IsRecording())
                m_recordClock.stop();
        }
        break;
    default:
        // An unknown id leaves without asking for a repaint.
        return;
    }
    emit repaintNeeded();
}

void CValuesScreenContent::OnMeterSelected()
{
    m_meter = m_list->GetListUsm();
    // The rebuild comes before the selection is read, as it may change it. The grid is then set
    // even if the list is the same one, because the meter or its definitions may have changed.
    m_list->Rebuild(false);
    m_current = m_list->GetSelectedList();
    m_grid->SetValueList(m_meter, m_current);
    emit repaintNeeded();
}

void CValuesScreenContent::WriteSettings(xmlNode* element) const
{
    m_list->WriteSettings(element);
}

void CValuesScreenContent::ReadSettings(const xmlNode* element)
{
    m_list->ReadSettings(element);
    ShowSelection(false);
}

// Only a click on the list passes true and takes over the list's meter; the other callers keep
// m_meter as it is.
void CValuesScreenContent::ShowSelection(bool takeFrameMeter)
{
    sValueList* selected = m_list->GetSelectedList();
    if (selected == m_current)
        return;
    m_current = selected;
    if (takeFrameMeter)
        m_meter = m_list->GetListUsm();
    m_grid->SetValueList(m_meter, m_current);
    emit layoutNeeded();
    emit repaintNeeded();
}

void CValuesScreenContent::OnListClicked()
{
    ShowSelection(true);
}

void CValuesScreenContent::OnRecordClock()
{
    // A recording that ended by itself (a write error) stops the clock.
    if (!m_grid->IsRecording()) {
        m_recordClock.stop();
        emit repaintNeeded();
        return;
    }
    emit recordClockTicked();
}

bool CValuesScreenContent::eventFilter(QObject* watched, QEvent* e)
{
    // OnMessage casts the event to CAppEvent, so other events must be turned away here.
    if (watched == m_screen && CAppEvent::MessageOf(e) != 0)
        return OnMessage(e);
    return QObject::eventFilter(watched, e);
}

bool CValuesScreenContent::OnMessage(QEvent* e)
{
    const auto& message = static_cast<const CAppEvent&>(*e);
    switch (message.message()) {
    case WM_APP_METER_SELECTED:
    case WM_APP_METER_LIST_CHANGED:
        OnMeterSelected();
        break;
    case WM_APP_METER_VERSION_CHANGED:
        // Any meter of the list: its rows are made of the definitions of its version.
        if (const auto* changed = reinterpret_cast<CUSM*>(message.wParam());
            changed == m_meter || (m_current && m_current->Shows(changed, m_meter)))
            OnMeterSelected();
        break;
    case WM_APP_LANGUAGE_CHANGED:
        // The screen changes the filter's cue text itself.
        if (m_customLists)
            emit repaintNeeded();
        else
            OnMeterSelected();
        break;
    case WM_APP_METER_PATHS_CHANGED:
        // Only the meter's own value lists are rebuilt; for custom lists the selection is just
        // compared.
        if (!m_customLists)
            m_list->Rebuild(false);
        ShowSelection(false);
        break;
    case WM_APP_USER_LEVEL_CHANGED:
        if (!m_customLists && message.wParam() != 0)
            m_list->Rebuild(false);
        // With the same list still selected the grid keeps its contents and only renews its write
        // access. If the rebuild moved the selection, the grid gets the new list instead.
        if (m_list->GetSelectedList() == m_current)
            m_grid->UpdateWriteAccess();
        else
            ShowSelection(false);
        break;
    case WM_APP_HOVERLIST_CLICKED:
        OnListClicked();
        // True ends the event at this filter, so the screen itself does not get it.
        return true;
    case WM_APP_HOVERLIST_QUERY:
        // The selection stays when a running recording is not to be stopped.
        SetAppMessageResult(e, m_grid->QueryStopRecording() ? 0 : 1);
        return true;
    case WM_APP_VALUE_LISTS_CHANGED:
        if (m_customLists) {
            m_list->Rebuild(false);
            // An empty m_current can mean that the shown list was just replaced; the selection
            // found by the rebuild then goes to the grid.
            if (!m_current)
                OnListClicked();
        }
        break;
    case WM_APP_VALUE_LIST_REPLACED:
        // The address is only compared, not followed. Clearing m_current makes the next
        // ShowSelection see a change for any selected list, even if the replacement had the same
        // address.
        if (m_customLists && reinterpret_cast<const sValueList*>(message.wParam()) == m_current)
            m_current = nullptr;
        break;
    default:
        break;
    }
    // The screen hears its messages too (its cue text, its own repaint).
    return false;
}
