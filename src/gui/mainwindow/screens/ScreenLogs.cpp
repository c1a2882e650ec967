#include "gui/mainwindow/screens/ScreenLogs.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/mainwindow/screens/WidgetSlot.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QDateTimeEdit>

namespace {

bool IsArchive(int kind) { return kind >= CScreenLogs::KIND_PERIOD && kind <= CScreenLogs::KIND_MONTH; }

QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return static_cast<const QDateTimeEdit*>(control)->text();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        return;
    }
    auto* picker = static_cast<QDateTimeEdit*>(control);
    const QDate date = QDate::fromString(text, picker->displayFormat());
    if (date.isValid())
        picker->setDate(date);
}

} // namespace

CScreenLogs::CScreenLogs(QWidget* parent)
    : CScreen(true, parent)
    , m_list(new CWidgetSlot(IDC_LIST, QStringLiteral("SHL"), CWidgetSlot::ELook::Panel, this))
    , m_grid(new CWidgetSlot(IDC_GRID, QStringLiteral("GRID_LOGS"), CWidgetSlot::ELook::Panel, this))
    , m_from(new QDateTimeEdit(this))
    , m_to(new QDateTimeEdit(this))
{
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        m_filters[i] = new CSparkColorEditWithPng(this);
        SetCtrlId(m_filters[i], IDC_FILTERS[i]);
        m_filters[i]->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
        m_filters[i]->SetCueText(LoadLangString(IDS_FILTER));
        m_filters[i]->hide();
    }
    for (auto [picker, id] : {std::pair{m_from, IDC_FROM}, std::pair{m_to, IDC_TO}}) {
        SetCtrlId(picker, id);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->hide();
    }
}

QWidget* CScreenLogs::GetList() const { return m_list; }

QWidget* CScreenLogs::GetGrid() const { return m_grid; }

std::array<QWidget*, 5> CScreenLogs::SettingControls() const
{
    return {m_filters[0], m_filters[1], m_filters[2], m_from, m_to};
}

void CScreenLogs::RecalcLayout()
{
    PlaceLeftPaneList(m_list, nullptr, false, 0);
    const int row = m_kind == KIND_HISTORY ? 1 : (IsArchive(m_kind) ? 2 : 0);
    PlaceMainControl(m_grid, row, true);
}

void CScreenLogs::WriteSettings(xmlNode* element)
{
    CScreen::WriteSettings(element);
    const std::array<QWidget*, 5> controls = SettingControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QByteArray name = Sprintf(u"filter_%d", static_cast<int>(i)).toLatin1();
        XmlAddChildText(element, name.constData(), ControlText(controls[i]).trimmed());
    }
    XmlAddChildInt(element, "logtype", m_kind);
}

void CScreenLogs::ReadSettings(const xmlNode* element)
{
    CScreen::ReadSettings(element);
    const std::array<QWidget*, 5> controls = SettingControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QByteArray name = Sprintf(u"filter_%d", static_cast<int>(i)).toLatin1();
        QString text;
        if (XmlGetChildText(element, name.constData(), text))
            SetControlText(controls[i], text);
    }
    int kind = KIND_HISTORY;
    XmlGetChildInt(element, "logtype", kind);
    m_kind = kind >= KIND_HISTORY && kind <= KIND_NONE ? kind : KIND_HISTORY;
    RecalcLayout();
    update();
}

void CScreenLogs::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    DrawLeftPane(dc, LoadLangString(ScreenNameId(SCREEN_LOGS)), false);
    // Without a selected kind the title is empty; the grid holds no rows to export.
    QPoint button = DrawMainPanel(dc, QString(), true, true);
    if (m_kind != KIND_MODBUS) {
        DrawIconButton(dc, button.x(), button.y(), IDP_REFRESH, IDS_LOGS_REFRESH, true);
        button.rx() -= BUTTON_STEP;
    } else {
        RemoveIconButton(IDP_REFRESH);
    }
    RemoveIconButton(IDP_EXPORT);
    if (m_kind == KIND_HISTORY || IsArchive(m_kind))
        DrawIconButton(dc, button.x(), button.y(), IDP_DELETE, IDS_LOGS_DELETE_HISTORY, true);
    else
        RemoveIconButton(IDP_DELETE);
}

bool CScreenLogs::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    for (CSparkColorEditWithPng* filter : m_filters)
        filter->SetCueText(LoadLangString(IDS_FILTER));
    update();
    return true;
}
