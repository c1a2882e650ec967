/*
 * Connects a pane of plots to a chart and keeps track of which plot is loaded for which meter.
 * Messages sent to the screen arrive through an event filter; a click, a meter change or a changed
 * store ends in LoadSelection, which takes the pane's selection, loads the chart and asks for a
 * repaint. Button states are computed from the current plot on request, not stored.
 */
#include "gui/widgets/plot/PlotsScreenContent.h"

#include "core/platform/AppEvent.h"
#include "core/tables/plots/PlotListStore.h"
#include "core/ui/images/PngIds.h"
#include "gui/tables/plots/ListPlots.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/plot/WidgetPEPlot.h"

// The pane, the chart and this object all have the screen as parent, so Qt deletes them with it.
CPlotsScreenContent::CPlotsScreenContent(QWidget* screen)
    : QObject(screen), m_screen(screen), m_list(new CListPlots(screen)), m_chart(new CWidgetPEPlot(screen))
{
    m_list->SetDlgCtrlID(IDC_LIST);
    m_chart->setObjectName(QStringLiteral("ctrl%1").arg(IDC_CHART));
    connect(m_chart, &CWidgetPEPlot::ZoomChanged, this, &CPlotsScreenContent::repaintNeeded);
    screen->installEventFilter(this);
    OnMeterSelected();
}

CPlotsScreenContent::~CPlotsScreenContent()
{
    m_screen->removeEventFilter(this);
}

QString CPlotsScreenContent::GetTitle() const
{
    return m_current ? m_current->GetTitle() : QString();
}

sPlotsScreenButtons CPlotsScreenContent::GetButtons() const
{
    sPlotsScreenButtons buttons;
    const bool userPlot = m_current && !IsPredefinedList(m_current);
    buttons.deleteEnabled = userPlot;
    buttons.addEnabled = true;
    buttons.editShown = userPlot;
    // The icon shows the present state and also selects the action: a click on IDP_IS_DEFAULT
    // clears the remembered plot, a click on IDP_SET_DEFAULT remembers the selected one.
    if (m_current)
        buttons.defaultIcon = FindRememberedPlotList(false) == m_current ? IDP_IS_DEFAULT : IDP_SET_DEFAULT;
    buttons.zoomed = m_chart->IsZoomed();
    return buttons;
}

void CPlotsScreenContent::OnIconButton(int iconId)
{
    // Checked again here, so a delete or edit id does nothing for a predefined plot or without a
    // current one.
    const bool userPlot = m_current && !IsPredefinedList(m_current);
    switch (iconId) {
    case IDP_DELETE:
        if (userPlot)
            m_list->DeleteSelectedPlot();
        break;
    case IDP_EDIT:
        if (userPlot)
            m_list->AddOrEditPlot(m_list->GetSelectedList());
        break;
    case IDP_ADD:
        // Null asks for a new plot, while the edit case passes the selected one.
        m_list->AddOrEditPlot(nullptr);
        break;
    case IDP_IS_DEFAULT:
        SetRememberedPlotTitle(nullptr);
        break;
    case IDP_SET_DEFAULT:
        SetRememberedPlotTitle(m_list->GetSelectedList());
        break;
    case IDP_SAVE_IMAGE:
        m_chart->SaveImage();
        break;
    case IDP_EXPORT:
        m_chart->SaveCsv();
        break;
    case IDP_RESET_ZOOM:
        m_chart->UndoZoom();
        break;
    default:
        // An unknown id changes nothing, so it skips the repaint below.
        return;
    }
    emit repaintNeeded();
}

void CPlotsScreenContent::OnMeterSelected()
{
    // The pane is rebuilt first because LoadSelection reads its selection.
    m_list->Rebuild(false);
    LoadSelection();
}

void CPlotsScreenContent::LoadSelection()
{
    m_current = m_list->GetSelectedList();
    // The meter is fetched anew at each load, so the chart and GetScreenUsm refer to the same one.
    m_meter = GetFrameUsm(m_screen, false);
    m_chart->LoadPlot(m_meter, m_current);
    emit repaintNeeded();
}

void CPlotsScreenContent::WriteSettings(xmlNode* element) const
{
    m_list->WriteSettings(element);
}

void CPlotsScreenContent::ReadSettings(const xmlNode* element)
{
    // A plot the settings select is loaded through the pane's click.
    m_list->ReadSettings(element);
}

bool CPlotsScreenContent::eventFilter(QObject* watched, QEvent* e)
{
    // MessageOf gives 0 for events that are not application messages; those pass through, which
    // also makes the cast in OnMessage valid.
    if (watched == m_screen && CAppEvent::MessageOf(e) != 0)
        return OnMessage(e);
    return QObject::eventFilter(watched, e);
}

bool CPlotsScreenContent::OnMessage(QEvent* e)
{
    const auto& message = static_cast<const CAppEvent&>(*e);
    switch (message.message()) {
    case WM_APP_HOVERLIST_CLICKED:
        LoadSelection();
        // The pane's click is the only message consumed here; the others return false and go on to
        // the screen.
        return true;
    case WM_APP_METER_SELECTED:
    case WM_APP_METER_LIST_CHANGED:
        OnMeterSelected();
        break;
    case WM_APP_PLOTS_CHANGED:
        m_list->Rebuild(false);
        // A plot still current stays loaded and needs only a repaint. Without one, as after
        // WM_APP_PLOT_REPLACED, the pane's selection is loaded.
        if (!m_current)
            LoadSelection();
        else
            emit repaintNeeded();
        break;
    case WM_APP_PLOT_REPLACED:
        // The pane takes the replacement itself; the screen loads it once the store changed.
        if (reinterpret_cast<const sPlotList*>(message.wParam()) == m_current)
            m_current = nullptr;
        break;
    default:
        break;
    }
    // The screen hears its messages too (its own repaint).
    return false;
}
