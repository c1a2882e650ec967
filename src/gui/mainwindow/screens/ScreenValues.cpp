#include "gui/mainwindow/screens/ScreenValues.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/mainwindow/screens/WidgetSlot.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/ScreenDC.h"

CScreenValues::CScreenValues(bool customLists, unsigned paneTitleId, QWidget* parent)
    : CScreen(true, parent)
    , m_customLists(customLists)
    , m_paneTitleId(paneTitleId)
    , m_filter(new CSparkColorEditWithPng(this))
    , m_list(new CWidgetSlot(IDC_LIST, QStringLiteral("SHL"), CWidgetSlot::ELook::Panel, this))
    , m_grid(new CWidgetSlot(IDC_GRID, QStringLiteral("GRID_VALUES"), CWidgetSlot::ELook::Panel, this))
{
    SetCtrlId(m_filter, IDC_FILTER);
    m_filter->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    m_filter->SetCueText(LoadLangString(IDS_FILTER));
}

QWidget* CScreenValues::GetList() const { return m_list; }

QWidget* CScreenValues::GetGrid() const { return m_grid; }

void CScreenValues::RecalcLayout()
{
    PlaceLeftPaneList(m_list, m_filter, m_customLists, 0);
    PlaceMainControl(m_grid, 0, true);
}

void CScreenValues::WriteSettings(xmlNode* element)
{
    CScreen::WriteSettings(element);
    XmlAddChildText(element, "filter", m_filter->text());
}

void CScreenValues::ReadSettings(const xmlNode* element)
{
    CScreen::ReadSettings(element);
    QString filter;
    if (XmlGetChildText(element, "filter", filter))
        m_filter->setText(filter);
    RecalcLayout();
}

void CScreenValues::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    // Without a current list the pane offers only a new list, and the title is empty.
    const QPoint pane = DrawLeftPane(dc, LoadLangString(m_paneTitleId), m_customLists);
    if (m_customLists) {
        DrawIconButton(dc, pane.x(), pane.y(), IDP_DELETE, IDS_DELETE_LIST, false);
        DrawIconButton(dc, pane.x() - BUTTON_STEP, pane.y(), IDP_ADD, IDS_NEW_LIST, true);
        RemoveIconButton(IDP_IS_DEFAULT);
        RemoveIconButton(IDP_SET_DEFAULT);
        RemoveIconButton(IDP_EDIT);
    }
    const QPoint title = DrawMainPanel(dc, QString(), true, true);
    RemoveIconButton(IDP_RECORD_STOP);
    DrawIconButton(dc, title.x(), title.y(), IDP_RECORD_START, IDS_START_RECORDING, true);
}

bool CScreenValues::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    m_filter->SetCueText(LoadLangString(IDS_FILTER));
    update();
    return true;
}

CScreenUsmValues::CScreenUsmValues(QWidget* parent) : CScreenValues(false, ScreenNameId(SCREEN_VALUES), parent) {}

CScreenCustomLists::CScreenCustomLists(QWidget* parent)
    : CScreenValues(true, ScreenNameId(SCREEN_LISTS), parent)
{
}
