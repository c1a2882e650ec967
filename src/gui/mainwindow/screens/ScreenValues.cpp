/*
 * Frames a list, its filter field and a value grid for two screens, which differ in the pane's
 * title, buttons and starting width. A content object supplies the list and grid, and at each
 * paint the title, button states and recording text. Clicks on icons go to that object, and its
 * signals come back as repaints or a new layout.
 */
#include "gui/mainwindow/screens/ScreenValues.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/screens/ValuesScreenContent.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"

namespace {

constexpr int TITLE_STYLE = 5;
// Used for both measuring and drawing the recording time, so that the text fits its rectangle.
constexpr int RECORD_TEXT_STYLE = 0;
// The recording time ends this far left of the record button.
constexpr int RECORD_TEXT_GAP = 10;
// The several-meters icon stands this far after the title text, centred in the title line.
constexpr int SEVERAL_ICON_GAP = 5;
constexpr int SEVERAL_ICON_SIZE = 16;

} // namespace

CScreenValues::CScreenValues(bool customLists, unsigned paneTitleId, QWidget* parent)
    : CScreen(true, parent)
    , m_customLists(customLists)
    , m_paneTitleId(paneTitleId)
    , m_filter(new CSparkColorEditWithPng(this))
{
    SetCtrlId(m_filter, IDC_FILTER);
    m_filter->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    m_filter->SetCueText(LoadLangString(IDS_FILTER));
    // The filter field must exist by now, as the content receives it here; GetList() and GetGrid()
    // work from this point on.
    m_content = new CValuesScreenContent(customLists, this, m_filter);
    connect(m_content, &CValuesScreenContent::repaintNeeded, this, qOverload<>(&QWidget::update));
    connect(m_content, &CValuesScreenContent::layoutNeeded, this, &CScreenValues::RecalcLayout);
    // A tick repaints just the time's rectangle. While nothing is recorded that rectangle is empty
    // and the update does nothing.
    connect(m_content, &CValuesScreenContent::recordClockTicked, this, [this] { update(m_recordIndicator); });
    // The lists pane starts as wide as its widest list title (known once the list exists).
    if (customLists)
        SetSplitterPos(GetValueListPaneWidth() + LISTS_PANE_MARGIN);
}

QWidget* CScreenValues::GetList() const { return m_content->GetList(); }

QWidget* CScreenValues::GetGrid() const { return m_content->GetGrid(); }

void CScreenValues::RecalcLayout()
{
    PlaceLeftPaneList(GetList(), m_filter, m_customLists, 0);
    PlaceMainControl(GetGrid(), 0, true);
}

void CScreenValues::WriteSettings(xmlNode* element)
{
    CScreen::WriteSettings(element);
    XmlAddChildText(element, "filter", m_filter->text());
    m_content->WriteSettings(element);
}

void CScreenValues::ReadSettings(const xmlNode* element)
{
    CScreen::ReadSettings(element);
    QString filter;
    // Settings without a filter entry leave the field as it is.
    if (XmlGetChildText(element, "filter", filter))
        m_filter->setText(filter);
    m_content->ReadSettings(element);
    // Laid out once at the end, when the base class, the filter and the content have taken their
    // settings.
    RecalcLayout();
}

void CScreenValues::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    const QPoint pane = DrawLeftPane(dc, LoadLangString(m_paneTitleId), m_customLists);
    if (m_customLists) {
        const sValuesScreenButtons buttons = m_content->GetButtons();
        DrawPaneButtons(dc, pane, buttons, {IDS_DELETE_LIST, IDS_NEW_LIST, IDS_LIST_IS_DEFAULT, IDS_SET_DEFAULT_LIST});
    }
    const QPoint title = DrawMainPanel(dc, m_content->GetTitle(), true, true);
    if (m_content->ShowsSeveralUsmsIcon()) {
        const QRect free = GetTitleFreeRect();
        const int blank = MeasureText(QStringLiteral(" "), TITLE_STYLE).width();
        dc.DrawPng(free.left() + SEVERAL_ICON_GAP - blank, free.top() + (free.height() - SEVERAL_ICON_SIZE) / 2,
                   IDP_SEVERAL_METERS);
    }
    DrawTitleButtons(dc, title);
}

void CScreenValues::DrawTitleButtons(CScreenDC& dc, const QPoint& title)
{
    const sValuesScreenButtons buttons = m_content->GetButtons();
    int x = title.x();
    if (buttons.editShown) {
        DrawIconButton(dc, x, title.y(), IDP_EDIT, IDS_EDIT_LIST_CAPTION, buttons.editEnabled);
        // The place moves on just when the edit button is shown; without it the record button
        // takes the rightmost place.
        x -= BUTTON_STEP;
    } else {
        RemoveIconButton(IDP_EDIT);
    }
    // Start and stop are two buttons for one place, so the one not shown is removed before the
    // other is drawn.
    if (!buttons.recording) {
        RemoveIconButton(IDP_RECORD_STOP);
        DrawIconButton(dc, x, title.y(), IDP_RECORD_START, IDS_START_RECORDING, true);
        m_recordIndicator = QRect();
        return;
    }
    RemoveIconButton(IDP_RECORD_START);
    DrawIconButton(dc, x, title.y(), IDP_RECORD_STOP, IDS_STOP_RECORDING, true);
    const QString text = m_content->GetRecordingText();
    // The right edge is fixed and the text extends to the left: with the button at 500 and a text
    // 60 wide the time stands from 430 to 490.
    const int right = x - RECORD_TEXT_GAP;
    m_recordIndicator = RectLTRB(right - MeasureText(text, RECORD_TEXT_STYLE).width(), title.y(), right,
                                 title.y() + BUTTON_SIZE);
    dc.SelectStyle(RECORD_TEXT_STYLE);
    DrawText(dc, m_recordIndicator, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, text);
}

void CScreenValues::OnIconButton(int iconId) { m_content->OnIconButton(iconId); }

bool CScreenValues::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    // The cue text was stored in the field at construction and must be replaced; the pane's title
    // is loaded anew by the repaint.
    m_filter->SetCueText(LoadLangString(IDS_FILTER));
    update();
    return true;
}

// Without custom lists the pane has no buttons and its width is not fitted to the list titles.
CScreenUsmValues::CScreenUsmValues(QWidget* parent) : CScreenValues(false, ScreenNameId(SCREEN_VALUES), parent) {}

// Passing true brings the buttons to delete, add and set a default list, and a pane fitted to the
// widest title.
CScreenCustomLists::CScreenCustomLists(QWidget* parent)
    : CScreenValues(true, ScreenNameId(SCREEN_LISTS), parent)
{
}
