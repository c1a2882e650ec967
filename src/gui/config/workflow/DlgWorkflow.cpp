/*
 * Runs a workflow file as a modeless window for one meter, with a value grid above, a help page
 * below, a movable splitter between them and a row of buttons. Create must follow the constructor:
 * it measures the layout, loads the file and shows the first screen. Next, Back, the two free
 * buttons and the goto event all end in ShowScreen, which releases the old page's bindings before
 * it sets up the new one. A timer then keeps the page's bindings refreshed. The meter pointer is
 * not owned, so the window releases its bindings and closes when the meter is removed.
 */
#include "gui/config/workflow/DlgWorkflow.h"

#include "core/app/AppCore.h"
#include "core/app/MeterRemoval.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Monitor.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/WorkflowsTextIds.h"
#include "core/util/Xml.h"
#include "gui/config/Workflows.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/ui/browser/Browser.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

// The template's places in dialog units.
constexpr QSize CLIENT_DLU(323, 329);
// The grid ends at 2 + 168 = 170 and the browser starts at 180, which leaves ten units between the
// two panes.
constexpr QRect GRID_DLU(4, 2, 314, 168), BROWSER_DLU(6, 180, 312, 126);
constexpr QRect BUTTON1_DLU(6, 312, 50, 14), BUTTON2_DLU(66, 312, 50, 14), BACK_DLU(144, 312, 50, 14),
    NEXT_DLU(204, 312, 50, 14), CANCEL_DLU(264, 312, 50, 14);

// Show states of the window-configuration element.
constexpr int SHOW_NORMAL = 1;
// SaveWindows stores these numbers and RestoreWindows reads them back, so changing one would
// misread configurations already saved.
constexpr int SHOW_MINIMIZED = 2;
constexpr int SHOW_MAXIMIZED = 3;

QPushButton* NewButton(QWidget* parent, int id)
{
    auto* button = new CSparkButton(parent);
    // GetButton finds a button by an object name built from this id.
    SetCtrlId(button, id);
    return button;
}

} // namespace

// The controls take m_client as their parent, so it must be declared ahead of them in the class:
// members are initialised in declaration order, whatever the order of this list.
CDlgWorkflow::CDlgWorkflow(const QString& path, CUSM* meter)
    : CDlgBase(IDD, nullptr)
    , m_path(path)
    , m_meter(meter)
    , m_bindings(meter)
    , m_client(new QWidget(this))
    , m_grid(new CGridValues(m_client))
    , m_browser(new CBrowser(m_client))
    , m_back(NewButton(m_client, IDC_BACK))
    , m_next(NewButton(m_client, IDC_NEXT))
    , m_cancel(NewButton(m_client, IDC_CANCEL))
    , m_button1(NewButton(m_client, IDC_BUTTON1))
    , m_button2(NewButton(m_client, IDC_BUTTON2))
    , m_grip(new QSizeGrip(m_client))
{
    // Closing the window also deletes it, so it has to be created with new, and a pointer to it is
    // no longer valid once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A window of its own on the desktop, resizable, with minimise and maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    setMinimumSize(WORKFLOW_MIN_WINDOW);
    // The controls lie on one client widget that fills the window.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_client);
    m_client->setObjectName(QStringLiteral("workflowClient"));
    // Without tracking, move events would arrive just while a button is held, and the cursor could
    // not change when the mouse passes over the splitter.
    m_client->setMouseTracking(true);
    // Resize and mouse events of the client widget are handled in eventFilter, since they go to
    // that widget and not to this window.
    m_client->installEventFilter(this);
    SetCtrlId(m_grid, IDC_GRID);
    // Created with an empty rectangle; LayoutControls gives the browser its place.
    m_browser->Create(QString(), QRect(), m_client, IDC_BROWSER);
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &CDlgWorkflow::OnNext);
    connect(m_back, &QPushButton::clicked, this, &CDlgWorkflow::OnBack);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    // The number is the index into the current screen's buttons array.
    connect(m_button1, &QPushButton::clicked, this, [this] { OnButton(0); });
    connect(m_button2, &QPushButton::clicked, this, [this] { OnButton(1); });
    m_grid->ShowUsmColumn(false);
    ConfigureHelpPane();
}

CDlgWorkflow::~CDlgWorkflow()
{
    // Stopped before anything is torn down, so that no refresh works on a page or bindings that
    // are going away.
    m_refresh.stop();
    // The page goes first, so that none of its events reaches a half-destroyed window.
    delete m_browser;
    // ShowScreen and OnMeterListChanged call this as well, so it can run when nothing is bound any
    // more and must tolerate that.
    ReleaseBindings();
}

bool CDlgWorkflow::Create()
{
    // Comes first, because loading needs the measured grid height and the window size is worked
    // out from the same measures.
    MeasureTemplate();
    // A file that cannot be read is reported over the window the user works in, and opens
    // no window.
    if (LoadWorkflow(m_path, QApplication::activeWindow(), m_meter,
                     [this](const QString& macro) { return FindMacro(macro); }, m_measures.gridHeight, m_workflow)
        == EWorkflowLoad::Unreadable)
        return false;
    const QSize client = WorkflowClientSize(m_workflow.width, m_workflow.height, m_measures);
    resize(client);
    // The layout may not have sized the client yet, and ShowScreen derives the grid's bottom edge
    // from the client's height.
    m_client->resize(client);
    // Centred on the area free of task bars: with its centre at (960, 520), a client of 800 x 600
    // goes to (560, 220).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(client.width() / 2, client.height() / 2));
    // A readable file without screens still opens a window. Its grid has no height, and of the
    // buttons just Cancel stays usable.
    if (m_workflow.screens.empty()) {
        m_gridBottom = m_measures.gridTop;
        LayoutControls();
        m_back->setEnabled(false);
        m_next->setEnabled(false);
        m_button1->hide();
        m_button2->hide();
        UpdateTitle();
        OnLanguageChanged();
        ShowHelp(nullptr);
    } else {
        ShowScreen(0);
    }
    // Started last, when the first page is in place; the tick handler works on that page.
    m_refresh.start(kRefreshMs, this);
    return true;
}

// Dialog units depend on the font, so the places are converted for this window and kept in
// m_measures, which the later layout steps use.
void CDlgWorkflow::MeasureTemplate()
{
    sWorkflowTemplate places;
    places.client = GetDialogTemplateSize(this, CLIENT_DLU);
    places.grid = GetDialogTemplateRect(this, GRID_DLU);
    places.browser = GetDialogTemplateRect(this, BROWSER_DLU);
    places.button1 = GetDialogTemplateRect(this, BUTTON1_DLU);
    places.button2 = GetDialogTemplateRect(this, BUTTON2_DLU);
    places.back = GetDialogTemplateRect(this, BACK_DLU);
    places.next = GetDialogTemplateRect(this, NEXT_DLU);
    places.cancel = GetDialogTemplateRect(this, CANCEL_DLU);
    m_measures = MeasureWorkflowTemplate(places);
}

// Looked up for this meter on each call, so the answer can change with its catalogue version.
// Without a catalogue the result is null.
const Cusewert* CDlgWorkflow::FindMacro(const QString& macro) const
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    return catalogue ? catalogue->FindByMacro(m_meter, macro) : nullptr;
}

// Null as long as no screen is shown, which is lasting for a workflow without screens, so callers
// test it. The pointer leads into m_workflow.screens and holds while that vector is left
// unchanged.
const sScreen* CDlgWorkflow::CurrentScreen() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_workflow.screens.size()))
        return nullptr;
    return &m_workflow.screens[static_cast<std::size_t>(m_current)];
}

QPushButton* CDlgWorkflow::GetButton(int id) const
{
    for (QPushButton* button : {m_back, m_next, m_cancel, m_button1, m_button2}) {
        if (button->objectName() == QStringLiteral("ctrl%1").arg(id))
            return button;
    }
    return nullptr;
}

void CDlgWorkflow::ShowScreen(int index)
{
    // An index out of range leaves the present page as it is. Button targets and the goto event
    // rely on this, as they pass their index on unchecked.
    if (index < 0 || index >= static_cast<int>(m_workflow.screens.size()))
        return;
    // Done before m_current changes, while the page that the bindings belong to is still the
    // current one.
    ReleaseBindings();
    // OnBack comes through here too, so the screen it returns to is pushed as well. Whether Back
    // is enabled is asked after the push, to take this screen into account.
    m_history.Push(index);
    m_current = index;
    m_back->setEnabled(m_history.CanGoBack());
    UpdateTitle();
    const sScreen& screen = m_workflow.screens[static_cast<std::size_t>(index)];
    // A pane that the screen does not use gets a minimum of 0, so it does not hold back the
    // splitter or a resize.
    m_minGridHeight = screen.gridHeight > 0 ? WORKFLOW_MIN_PANE_HEIGHT : 0;
    m_minBrowserHeight = screen.HasHelp() ? WORKFLOW_MIN_PANE_HEIGHT : 0;
    m_splitterEnabled = screen.gridHeight > 0;
    // Must be set before LayoutControls, which places both panes from this edge.
    m_gridBottom = WorkflowGridBottom(screen.gridHeight, m_client->height(), m_measures);
    LayoutControls();
    m_grid->SetValueList(m_meter, &screen.valueList);
    m_grid->OnLanguageChanged();
    // Needed for each screen and not just for a new language, because the caption of Next depends
    // on whether the screen is final.
    OnLanguageChanged();
    ShowHelp(&screen);
    m_next->setVisible(!screen.hideNext);
    m_back->setVisible(!screen.hideBack);
    QPushButton* free[2] = {m_button1, m_button2};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString& caption = screen.buttons[i].caption;
        if (!caption.isEmpty())
            free[i]->setText(caption);
        // Set for both buttons on each screen, so that one shown by the previous screen disappears
        // when this one has no caption for it.
        free[i]->setVisible(!caption.isEmpty());
    }
}

void CDlgWorkflow::OnNext()
{
    if (!CurrentScreen())
        return;
    const int next = WorkflowNextScreen(m_workflow, m_current);
    // A negative index means no screen follows, so Next ends the workflow by closing the window.
    if (next < 0)
        close();
    else
        ShowScreen(next);
}

void CDlgWorkflow::OnBack()
{
    if (!CurrentScreen())
        return;
    // Negative when there is nothing to go back to; the page then stays.
    const int previous = m_history.Back();
    if (previous >= 0)
        ShowScreen(previous);
}

void CDlgWorkflow::OnButton(int which)
{
    const sScreen* screen = CurrentScreen();
    if (!screen || which < 0 || which > 1)
        return;
    // The target is named by id in the file and turned into an index here; ShowScreen ignores an
    // index outside the list.
    ShowScreen(m_workflow.FindScreen(screen->buttons[static_cast<std::size_t>(which)].gotoId));
}

void CDlgWorkflow::UpdateTitle()
{
    const sScreen* screen = CurrentScreen();
    // A shown screen gives "workflow - screen - meter". Without one the file name stands in:
    // "Start.v2.xml" becomes "Start.v2", as just the last suffix is removed.
    if (screen)
        setWindowTitle(Sprintf(u"%s - %s - %s", m_workflow.title, screen->title, m_meter->GetName()));
    else
        setWindowTitle(Sprintf(u"%s - %s", QFileInfo(m_path).completeBaseName(), m_meter->GetName()));
}

void CDlgWorkflow::OnLanguageChanged()
{
    const sScreen* screen = CurrentScreen();
    m_next->setText(LoadLangString(screen && screen->final ? IDS_LISTS_OK : IDS_WORKFLOW_NEXT));
    m_back->setText(LoadLangString(IDS_WORKFLOW_BACK));
    m_cancel->setText(LoadLangString(IDS_LISTS_CANCEL));
    // Runs after the captions are set, so what ShowWriting displays during a write is not
    // overwritten by them.
    if (m_writing)
        ShowWriting();
}

void CDlgWorkflow::OnUserLevelChanged()
{
    // The grid decides its rows' write access when it is filled.
    if (const sScreen* screen = CurrentScreen())
        m_grid->SetValueList(m_meter, &screen->valueList);
    UpdateInputAccess();
}

void CDlgWorkflow::OnMeterListChanged(sMeterRemoval* removal)
{
    // The list changed but this meter stays. The title is rebuilt because it contains the meter's
    // name.
    if (!LetsGoOf(m_meter, removal)) {
        UpdateTitle();
        return;
    }
    // The meter is about to go: let go of its registrations now, then close.
    m_refresh.stop();
    ReleaseBindings();
    // Takes the value list away from the grid, so that it has no rows left for a meter about to
    // disappear.
    m_grid->SetValueList(m_meter, nullptr);
    // The title is recorded while the window still exists. The removal can be null, in which case
    // nobody collects it.
    if (removal)
        removal->closed << windowTitle();
    // The deletion that close triggers comes later, from the event loop, which is why the bindings
    // are released above and not left to the destructor.
    close();
}

void CDlgWorkflow::LayoutControls()
{
    const QSize client = m_client->size();
    const sWorkflowPlaces places = LayoutWorkflow(m_measures, m_gridBottom, client);
    m_grid->setGeometry(places.grid);
    // A screen without values has a grid of height 0, which is hidden so that it takes no part in
    // the tab order.
    m_grid->setVisible(places.grid.height() > 0);
    m_browser->setGeometry(places.browser);
    const std::pair<QPushButton*, QPoint> buttons[] = {{m_button1, places.button1}, {m_button2, places.button2},
                                                       {m_back, places.back},       {m_next, places.next},
                                                       {m_cancel, places.cancel}};
    for (const auto& [button, at] : buttons)
        button->setGeometry(QRect(at, m_measures.buttonSize));
    // Puts the grip in the bottom right corner: for a client of 600 x 400 and a grip of 16 x 16
    // that is (584, 384).
    m_grip->move(client.width() - m_grip->sizeHint().width(), client.height() - m_grip->sizeHint().height());
    m_grip->resize(m_grip->sizeHint());
    // Raised, because the browser or a button could otherwise cover it in a small window.
    m_grip->raise();
    m_client->update();
}

void CDlgWorkflow::resizeEvent(QResizeEvent* e)
{
    // The window's own size: its client widget passes through passing sizes while it is
    // first laid out, which must not shrink the grid for good.
    CDlgBase::resizeEvent(e);
    if (e->size().height() <= 0)
        return;
    // The layout has sized the client before the window hears of its new size.
    const int bottom = WorkflowGridBottomAfterResize(m_measures, m_gridBottom, m_minBrowserHeight, e->size().height());
    // When the edge stays where it is, nothing is left to do: the client's own resize event has
    // already run LayoutControls through eventFilter.
    if (bottom != m_gridBottom) {
        m_gridBottom = bottom;
        LayoutControls();
    }
}

bool CDlgWorkflow::OnSplitterMouse(QEvent* e)
{
    // The cast holds because eventFilter passes on just move, press and release events. Positions
    // are relative to the client widget, like m_gridBottom.
    auto* mouse = static_cast<QMouseEvent*>(e);
    const int y = mouse->position().toPoint().y();
    const bool inBand = WorkflowSplitterBand(m_measures, m_gridBottom, m_client->width()).contains(mouse->position().toPoint());
    switch (e->type()) {
    case QEvent::MouseMove:
        // Once a drag has begun the band no longer matters, so the mouse may run ahead of the
        // splitter without losing it.
        if (m_dragging) {
            const sScreen* screen = CurrentScreen();
            const int bottom = DragWorkflowSplitter(m_measures, y, screen ? screen->gridHeight : 0, m_minGridHeight,
                                                    m_minBrowserHeight, m_client->height());
            // A negative result means the panes cannot be divided at this position, and the last
            // edge is kept.
            if (bottom >= 0) {
                m_gridBottom = bottom;
                LayoutControls();
            }
        } else if (m_splitterEnabled && inBand) {
            m_client->setCursor(Qt::SizeVerCursor);
        } else {
            m_client->unsetCursor();
        }
        return true;
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && m_splitterEnabled && inBand) {
            m_dragging = true;
            return true;
        }
        // Presses that do not start a drag are left to normal handling, as are releases that do
        // not end one.
        return false;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            return true;
        }
        return false;
    default: return false;
    }
}

bool CDlgWorkflow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_client) {
        switch (e->type()) {
        // Not consumed: after the break the event goes on to the base class and the client widget
        // still receives it.
        case QEvent::Resize: LayoutControls(); break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (OnSplitterMouse(e))
                return true;
            break;
        default: break;
        }
    }
    return CDlgBase::eventFilter(watched, e);
}

void CDlgWorkflow::changeEvent(QEvent* e)
{
    // A maximised window cannot be resized by its corner, so the grip is hidden until the window
    // is restored.
    if (e->type() == QEvent::WindowStateChange)
        m_grip->setVisible(!isMaximized());
    CDlgBase::changeEvent(e);
}

bool CDlgWorkflow::event(QEvent* e)
{
    // The casts to CAppEvent below are valid just because the message matched one of the
    // application's own; other events fall through to the base class.
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        OnLanguageChanged();
        return true;
    case WM_APP_USER_LEVEL_CHANGED:
        OnUserLevelChanged();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged(MeterRemovalOf(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    case WM_APP_METER_VERSION_CHANGED:
        // Another catalogue version may define the page's values apart, or not at all.
        if (reinterpret_cast<CUSM*>(static_cast<CAppEvent*>(e)->wParam()) == m_meter)
            RebindPage();
        return true;
    case WM_APP_WORKFLOW_GOTO:
        ShowScreen(static_cast<int>(static_cast<CAppEvent*>(e)->wParam()));
        return true;
    default: return CDlgBase::event(e);
    }
}

void CDlgWorkflow::timerEvent(QTimerEvent* e)
{
    // Ticks of other timers are passed to the base class. The page is scanned before the refresh,
    // so the refresh works on the result of that scan.
    if (e->timerId() == m_refresh.timerId()) {
        ScanPage();
        RefreshBindings();
    } else
        CDlgBase::timerEvent(e);
}

void CDlgWorkflow::SaveWindows(xmlNode* element) const
{
    XmlAddChildText(element, "workflow", QFileInfo(m_path).completeBaseName());
    XmlAddChildText(element, "usm", m_meter->GetName());
    // For a maximised or minimised window this is the place it returns to when restored. The
    // current geometry serves when Qt has no valid normal one.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    XmlAddChildInt(element, "left", normal.left());
    XmlAddChildInt(element, "top", normal.top());
    // Stored as left + width, since QRect::right() is one less: left 100 and width 500 give 600,
    // not 599. RestoreWindows gets the width back by subtraction.
    XmlAddChildInt(element, "right", normal.left() + normal.width());
    XmlAddChildInt(element, "bottom", normal.top() + normal.height());
    XmlAddChildInt(element, "show", isMaximized() ? SHOW_MAXIMIZED : isMinimized() ? SHOW_MINIMIZED : SHOW_NORMAL);
}

// Gives null when the workflow file or the meter of that name no longer exists, or when the file
// cannot be read. Otherwise the window is shown and deletes itself on closing.
CDlgWorkflow* CDlgWorkflow::RestoreWindows(const xmlNode* element)
{
    QString title, name;
    XmlGetChildText(element, "workflow", title);
    XmlGetChildText(element, "usm", name);
    const int index = FindWorkflowFiles().indexOf(title);
    CUSM* meter = AppCore()->FindUsm(name);
    if (index < 0 || !meter)
        return nullptr;
    auto* window = new CDlgWorkflow(GetWorkflowFilePath(index), meter);
    if (!window->Create()) {
        // Deleted by hand, because a window that was never shown or closed does not reach its
        // delete-on-close.
        delete window;
        return nullptr;
    }
    // The current place, with each edge the element gives.
    const QRect now = window->geometry();
    // Starts from the centred place Create chose. Each edge is replaced on its own: for a window
    // from 100 to 900, an element giving just left 300 makes it 600 wide instead of moving it.
    int left = now.left(), top = now.top(), right = now.left() + now.width(), bottom = now.top() + now.height();
    XmlGetChildIntClamped(element, "left", left, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "top", top, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "right", right, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "bottom", bottom, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    int show = SHOW_NORMAL;
    XmlGetChildInt(element, "show", show);
    QRect place(left, top, right - left, bottom - top);
    // Run before the place is applied, since the monitor on which it was saved may be gone or have
    // another size.
    FitRectToMonitor(place, WORKFLOW_MIN_WINDOW.width(), WORKFLOW_MIN_WINDOW.height(), false);
    window->setGeometry(place);
    // The geometry is set first, so that leaving the maximised state returns to it. A window saved
    // as minimised opens at its normal size.
    if (show == SHOW_MAXIMIZED)
        window->showMaximized();
    else
        window->show();
    return window;
}
