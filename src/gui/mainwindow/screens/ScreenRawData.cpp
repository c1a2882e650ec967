/*
 * Shows raw signals with a chart and path selector taken from a hidden panel, and keeps a type
 * combo and a sub-type edit in step with two values of the meter. A new meter or catalogue version
 * looks up both definitions and registers them in m_set; the timer then polls that set and fills
 * the controls. Leaving a control sends its changed text to the meter, or restores the meter's
 * value when the write fails. m_typeShown and m_subTypeShown link the two directions: a text equal
 * to them counts as unchanged. The panel names the title buttons and carries out their clicks.
 */
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldValue.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/WriteValue.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "core/util/UserLevel.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/ui/widgets/WindowUtils.h"
#include "gui/widgets/rawsignal/RawDataPanel.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QTimerEvent>
#include <algorithm>

namespace {

constexpr int BOX_HEIGHT = 60;
constexpr int SELECTOR_TOP_OFFSET = 60;
// The two label rows run from 63 to 87 and from 93 to 117, 6 pixels apart.
constexpr int TYPE_TOP = 63;
constexpr int SUBTYPE_TOP = 93;
constexpr int CONTROL_HEIGHT = 24;
// Labels start at 26, but a control starts at 20 + label width + 12: a label 50 wide ends at 76
// and its control begins at 82.
constexpr int LABEL_LEFT = 26;
constexpr int LABEL_GAP = 12;
// A control starts this far right of the pane's edge plus its label's width, and ends this
// far left of the splitter.
constexpr int CONTROL_LEFT = 20;
constexpr int CONTROL_RIGHT_GAP = 16;
constexpr COLORREF CLR_BOX = 0xD4D4D4;
constexpr int TITLE_STYLE = 5;
// The count of saved files ends this far left of the autosave button.
constexpr int AUTOSAVE_TEXT_GAP = 50;
// Room between the imported file's line and the title's buttons.
constexpr int FILE_INFO_GAP = 10;
// The tooltip over the imported file's name: its full path.
constexpr int FILE_TOOLTIP = 1;
// Every title-line button the panel may name.
constexpr int TITLE_BUTTONS[] = {IDP_EDIT,        IDP_SAVE_IMAGE, IDP_IMPORT_RAW,  IDP_EXPORT,      IDP_END_IMPORT,
                                 IDP_SHOW_HEADER, IDP_RESET_ZOOM, IDP_RECORD_STOP, IDP_RECORD_START};

unsigned TooltipOf(int iconId)
{
    switch (iconId) {
    case IDP_EDIT: return IDS_RAW_COLOURS;
    case IDP_SAVE_IMAGE: return IDS_RAW_SAVE_IMAGE;
    case IDP_IMPORT_RAW: return IDS_RAW_IMPORT;
    case IDP_EXPORT: return IDS_RAW_EXPORT;
    case IDP_END_IMPORT: return IDS_RAW_END_IMPORT;
    case IDP_SHOW_HEADER: return IDS_RAW_SHOW_HEADER;
    case IDP_RESET_ZOOM: return IDS_RAW_RESET_ZOOM;
    case IDP_RECORD_STOP: return IDS_RAW_STOP_AUTOSAVE;
    // Stands for IDP_RECORD_START, the one id of TITLE_BUTTONS without a case. A button added
    // there needs its own case or it gets this caption.
    default: return IDS_RAW_RECORD_CAPTION;
    }
}

int UserLevel() { return AppCore() ? AppCore()->GetUserLevel() : 0; }

// Measures in style 0, the style paintEvent() selects for the labels; the two must agree or a
// label runs into its control.
int LabelWidth(const Cusewert* def, const CUSM* meter)
{
    return MeasureText(def->GetDisplayText(meter), 0).width();
}

} // namespace

CScreenRawData::CScreenRawData(QWidget* parent)
    : CScreen(false, parent)
    , m_panel(new CRawDataPanel(this))
    , m_chart(m_panel->Chart())
    , m_selector(m_panel->Selector())
    , m_type(new CSparkColorCombo(this))
    , m_subType(new CSparkColorEdit(this))
{
    // The pane is as wide as the path selector and the two controls need and cannot be dragged.
    SetSplitterPos(PANE_WIDTH);
    m_panel->hide();
    // Qt hides a widget when its parent changes, hence the show() calls below.
    m_selector->setParent(this);
    m_chart->setParent(this);
    SetCtrlId(m_selector, IDC_SELECTOR);
    SetCtrlId(m_chart, IDC_CHART);
    m_selector->show();
    m_chart->show();
    connect(m_panel, &CRawDataPanel::StateChanged, this, qOverload<>(&QWidget::update));
    SetCtrlId(m_type, IDC_TYPE);
    SetCtrlId(m_subType, IDC_SUBTYPE);
    // A click on the selector takes the focus from an edited control, and that FocusOut starts the
    // write.
    m_selector->setFocusPolicy(Qt::ClickFocus);
    m_type->installEventFilter(this);
    m_subType->installEventFilter(this);
    // Must come before UpdateWriteAccess(), which asks about the definitions found here. The
    // controls stay empty until a poll finds data.
    OnMeterChanged();
    UpdateWriteAccess();
    m_poll.start(POLL_MS, this);
}

CScreenRawData::~CScreenRawData() = default;

CWidgetRawDataSelector* CScreenRawData::GetSelector() const { return m_selector; }

CWidgetPERawData* CScreenRawData::GetChart() const { return m_chart; }

// Static, so that the lookup also runs for a screen that is not built yet. Without a meter or
// application both pointers are null, and HasDefinitions() then keeps the controls hidden.
CScreenRawData::sDefinitions CScreenRawData::LookUpDefinitions(CUSM* meter)
{
    if (!meter || !AppCore())
        return {};
    CMatrixCatalogue& catalogue = AppCore()->GetCatalogue();
    return {catalogue.FindByMacro(meter, QStringLiteral("RawDataTypeSelect")),
            catalogue.FindByMacro(meter, QStringLiteral("RawDataSubType"))};
}

// Also runs when just the meter list changed, so the controls are emptied and registered afresh
// even if the meter is the same.
void CScreenRawData::OnMeterChanged()
{
    m_meter = GetFrameUsm(this, false);
    m_panel->SetMeter(m_meter);
    LookUpKindAndDirection();
}

void CScreenRawData::LookUpKindAndDirection()
{
    m_set.UnregisterAll();
    const sDefinitions definitions = LookUpDefinitions(m_meter);
    m_typeDef = definitions.type;
    m_subTypeDef = definitions.subType;
    // An empty combo is the sign for Poll() to fill in the items of the new definition.
    m_type->clear();
    m_subType->setText(QString());
    // Remembered before the controls may be hidden: hiding one that has the focus sends a
    // FocusOut, and WriteControl() must then find the text unchanged, or it would write an empty
    // text.
    m_typeShown = m_type->currentText();
    m_subTypeShown = m_subType->text();
    const bool shown = HasDefinitions();
    m_type->setVisible(shown);
    m_subType->setVisible(shown);
    if (shown) {
        CMbRegisterSet set(m_set, m_meter->GetMaster());
        m_typeDef->Register(m_meter, &set);
        m_subTypeDef->Register(m_meter, &set);
    }
    // The splitter is set first because RecalcLayout() takes the controls' right edge from it.
    SetSplitterPos(NeededPaneWidth());
    RecalcLayout();
    update();
}

void CScreenRawData::OnLanguageChanged()
{
    // A combo still empty needs no translation; Poll() fills it in the new language.
    if (m_typeDef && m_type->count() > 0) {
        // The selection and the text last shown are carried over separately, by position. If the
        // screen showed item 0 and the user has picked item 2 without leaving the combo, the combo
        // stays on 2 while m_typeShown becomes the new text of 0, so the pending change is still
        // noticed.
        const int index = m_type->currentIndex();
        const int shown = m_type->findText(m_typeShown);
        m_type->clear();
        FillCombo(m_type, m_typeDef->GetEnumTexts(m_meter), index);
        m_typeShown = m_type->itemText(shown);
    }
    SetSplitterPos(NeededPaneWidth());
    RecalcLayout();
    update();
}

int CScreenRawData::NeededPaneWidth() const
{
    if (!HasDefinitions())
        return PANE_WIDTH;
    int type = 0;
    for (const QString& text : m_typeDef->GetEnumTexts(m_meter))
        type = std::max(type, m_type->WidthForText(text));
    // The edit's present text counts too, as it need not be one of the listed texts.
    int subType = m_subType->WidthForText(m_subType->text());
    for (const QString& text : m_subTypeDef->GetEnumTexts(m_meter))
        subType = std::max(subType, m_subType->WidthForText(text));
    // A label of 80 and a longest item of 150 need 20 + 80 + 12 + 150 + 16 = 278 pixels, more than
    // PANE_WIDTH, so the pane becomes 278 wide. RecalcLayout() must use the same terms.
    const int typeRow = CONTROL_LEFT + LabelWidth(m_typeDef, m_meter) + LABEL_GAP + type + CONTROL_RIGHT_GAP;
    const int subTypeRow = CONTROL_LEFT + LabelWidth(m_subTypeDef, m_meter) + LABEL_GAP + subType + CONTROL_RIGHT_GAP;
    return std::max({PANE_WIDTH, typeRow, subTypeRow});
}

// Has to follow each lookup, since the answer depends on the present definitions, and each change
// of the user level.
void CScreenRawData::UpdateWriteAccess()
{
    m_type->setEnabled(Cusewert::IsWritable(m_typeDef, m_meter));
    m_subType->setEnabled(Cusewert::IsWritable(m_subTypeDef, m_meter));
}

void CScreenRawData::Poll()
{
    if (!m_meter || !m_set.IsUpdated())
        return;
    const CMbRegisterSet set(m_set, m_meter->GetMaster());
    if (m_typeDef && !m_type->hasFocus()) {
        // The first data after a lookup fill the items and select by text. Later polls just move
        // the selection, using the value read directly as the item's position.
        if (m_type->count() == 0) {
            const QStringList texts = m_typeDef->GetEnumTexts(m_meter);
            QString current;
            Cusewert::ReadText(m_typeDef, current, m_meter, &set);
            FillComboFromArray(m_type, texts, current);
            SetComboDropHeight(m_type, static_cast<int>(texts.size()));
        } else if (int index = 0; m_typeDef->ReadInt(m_meter, &set, &index)) {
            m_type->setCurrentIndex(index);
        }
        // Taken from the combo and not from the value read, so a value the combo could not show
        // does not pass for a change by the user.
        m_typeShown = m_type->currentText();
    }
    if (m_subTypeDef && !m_subType->hasFocus()) {
        QString text;
        Cusewert::ReadText(m_subTypeDef, text, m_meter, &set);
        // Setting an equal text again would drop the selection and move the cursor.
        if (text != m_subType->text()) {
            m_subType->setText(text);
            m_subType->setCursorPosition(0); // the start of a long text shows
        }
        m_subTypeShown = m_subType->text();
    }
}

void CScreenRawData::WriteControl(const Cusewert* def, QWidget* control, QString& shown, bool& guard)
{
    // The guard drops a FocusOut that arrives while this control's write is still running, for
    // instance because the write itself moves the focus. Each control has its own guard.
    if (guard || !def || !m_meter)
        return;
    // The control must be a combo box or a line edit: whatever is not a combo is used through edit
    // without a check.
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* edit = qobject_cast<QLineEdit*>(control);
    const QString text = combo ? combo->currentText() : edit->text();
    // The polls leave a control alone while it has the focus: a control left as it was shows
    // the meter's value of then, which another master may have changed since.
    if (text == shown || MeterHoldsText(def, m_meter, text, m_set)) {
        // The meter needs no write, but the text becomes the new basis for comparison.
        shown = text;
        return;
    }
    guard = true;
    if (WriteText(def, m_meter, text, &m_set, true, false, this)) {
        shown = text;
    } else {
        // The meter's own value comes back.
        const CMbRegisterSet set(m_set, m_meter->GetMaster());
        QString value;
        Cusewert::ReadText(def, value, m_meter, &set);
        if (combo)
            combo->setCurrentText(value);
        else
            edit->setText(value);
        // Read back from the control: a combo that cannot be edited ignores a text missing from
        // its items, so it may show something other than value.
        shown = combo ? combo->currentText() : edit->text();
    }
    guard = false;
}

bool CScreenRawData::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        // The combo's own popup takes the focus without the user leaving it.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
            if (watched == m_type)
                WriteControl(m_typeDef, m_type, m_typeShown, m_writingType);
            else if (watched == m_subType)
                WriteControl(m_subTypeDef, m_subType, m_subTypeShown, m_writingSubType);
        }
    }
    // Leaving a control does not consume the event, so the base class and the control can still
    // handle the loss of focus.
    return CScreen::eventFilter(watched, e);
}

void CScreenRawData::RecalcLayout()
{
    PlaceLeftPaneList(m_selector, nullptr, false, SELECTOR_TOP_OFFSET);
    PlaceMainControl(m_chart, 0, true);
    if (!HasDefinitions())
        return;
    const int s = GetSplitterPos();
    // Reverses the sum in NeededPaneWidth(): with a label of 80 and a pane of 278 the combo starts
    // at 112 and is 278 - 16 - 112 = 150 wide, just its longest item.
    const int typeLeft = CONTROL_LEFT + LabelWidth(m_typeDef, m_meter) + LABEL_GAP;
    m_type->setGeometry(typeLeft, TYPE_TOP, s - CONTROL_RIGHT_GAP - typeLeft, m_type->sizeHint().height());
    const int subLeft = CONTROL_LEFT + LabelWidth(m_subTypeDef, m_meter) + LABEL_GAP;
    m_subType->setGeometry(subLeft, SUBTYPE_TOP, s - CONTROL_RIGHT_GAP - subLeft, CONTROL_HEIGHT);
}

void CScreenRawData::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    DrawLeftPane(dc, LoadLangString(IDS_TRANSDUCER), false);
    // The box is filled before the labels are drawn, as it would cover them otherwise.
    dc.FillSolidRect(GetLeftPaneBoxRect(BOX_HEIGHT), CLR_BOX);
    if (HasDefinitions()) {
        dc.SelectStyle(0);
        const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        DrawText(dc, RectLTRB(LABEL_LEFT, TYPE_TOP, m_type->x(), TYPE_TOP + CONTROL_HEIGHT), format,
                 m_typeDef->GetDisplayText(m_meter));
        DrawText(dc, RectLTRB(LABEL_LEFT, SUBTYPE_TOP, m_subType->x(), SUBTYPE_TOP + CONTROL_HEIGHT), format,
                 m_subTypeDef->GetDisplayText(m_meter));
    }
    const QPoint button = DrawMainPanel(dc, LoadLangString(ScreenNameId(SCREEN_RAWDATA)), true, true);
    // The buttons are drawn first, as part of the argument, because their left edge limits the
    // line about the file.
    DrawFileInfo(dc, DrawTitleButtons(dc, button) - FILE_INFO_GAP);
}

void CScreenRawData::DrawFileInfo(CScreenDC& dc, int right)
{
    const QString path = m_chart->GetFileName();
    if (path.isEmpty()) {
        // Without an imported file the tooltip of an earlier paint would stay behind.
        ToolTips().RemoveTool(FILE_TOOLTIP);
        return;
    }
    const QRect free = GetTitleFreeRect();
    // What does not fit before the buttons ends in an ellipsis.
    const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    const QString before = QLatin1Char(' ') + LoadLangString(IDS_RAW_IMPORTED_FROM) + QStringLiteral(": ");
    const QString name = QFileInfo(path).fileName();
    const QString after = QLatin1Char(' ') + LoadLangString(IDS_USM) + QStringLiteral(": ") + m_chart->GetFileComment();
    dc.SelectStyle(TITLE_STYLE);
    int x = free.left();
    // Draws one piece at x and returns the width used. With right at 400 and x at 380, a text of
    // 50 gets 20 pixels and an ellipsis; the next piece gets 0 and is not drawn.
    const auto piece = [&](const QString& text) {
        const int width = std::min(MeasureText(text, TITLE_STYLE).width(), std::max(0, right - x));
        if (width > 0)
            DrawText(dc, RectLTRB(x, free.top(), x + width, free.bottom()), format, text);
        return width;
    };
    x += piece(before);
    const int nameLeft = x;
    x += piece(name);
    // The tooltip covers the visible part of the name and goes when no room was left for it.
    if (x > nameLeft)
        ToolTips().SetToolRect(FILE_TOOLTIP, path, RectLTRB(nameLeft, free.top(), x, free.bottom()));
    else
        ToolTips().RemoveTool(FILE_TOOLTIP);
    piece(after);
}

int CScreenRawData::DrawTitleButtons(CScreenDC& dc, QPoint button)
{
    const std::vector<int> shown = m_panel->TitleButtons(UserLevel());
    // Buttons the panel no longer names are taken away first. An id missing from TITLE_BUTTONS
    // would not be removed here.
    for (const int id : TITLE_BUTTONS) {
        if (std::find(shown.begin(), shown.end(), id) == shown.end())
            RemoveIconButton(id);
    }
    m_autosaveIndicator = QRect();
    // With no buttons at all, the free room reaches to the right edge of the first button's place.
    int left = button.x() + BUTTON_SIZE;
    // The panel's order runs from right to left: each further button goes BUTTON_STEP to the left.
    for (const int id : shown) {
        DrawIconButton(dc, button.x(), button.y(), id, TooltipOf(id), true);
        left = button.x();
        if (id == IDP_RECORD_STOP) {
            const QString text = m_panel->InfoText();
            const int right = button.x() - AUTOSAVE_TEXT_GAP;
            m_autosaveIndicator =
                RectLTRB(right - MeasureText(text, 0).width(), button.y(), right, button.y() + BUTTON_SIZE);
            dc.SelectStyle(0);
            DrawText(dc, m_autosaveIndicator, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, text);
            left = std::min(left, m_autosaveIndicator.left());
        }
        button.rx() -= BUTTON_STEP;
    }
    return left;
}

void CScreenRawData::OnIconButton(int iconId)
{
    m_panel->OnButton(iconId);
    // The command may have changed which buttons the panel names, or the imported file.
    update();
}

void CScreenRawData::mousePressEvent(QMouseEvent* e)
{
    CScreen::mousePressEvent(e);
    // An edited control loses the focus and writes its value.
    m_selector->setFocus(Qt::MouseFocusReason);
}

void CScreenRawData::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_poll.timerId()) {
        Poll();
        // While recording, the count of saved files is repainted with each tick, and just its
        // rectangle.
        if (m_chart->IsRecording())
            update(m_autosaveIndicator);
    }
    CScreen::timerEvent(e);
}

bool CScreenRawData::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_METER_SELECTED:
    case WM_APP_METER_LIST_CHANGED:
        OnMeterChanged();
        UpdateWriteAccess();
        return true;
    // wParam carries the meter and is just compared. A message about another meter counts as
    // handled without a lookup.
    case WM_APP_METER_VERSION_CHANGED:
        // Another catalogue version may define the kind and direction apart, or not at all.
        if (reinterpret_cast<CUSM*>(message.wParam()) == m_meter) {
            LookUpKindAndDirection();
            UpdateWriteAccess();
        }
        return true;
    // The panel chooses the title buttons by user level, so the title is painted again as well.
    case WM_APP_USER_LEVEL_CHANGED:
        UpdateWriteAccess();
        update();
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        OnLanguageChanged();
        return true;
    default:
        return false;
    }
}
