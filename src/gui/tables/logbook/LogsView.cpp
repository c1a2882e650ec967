#include "core/util/TimeUtils.h"
#include "gui/tables/logbook/LogsView.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/logbook/ArchiveDelete.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/tables/lists/ListLogs.h"
#include "gui/tables/logbook/GridLogs.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTimeZone>

namespace {

constexpr int MESSAGE_STYLE = 11;
constexpr int PERCENT_STYLE = 0;    // the bar's percentage, as DrawPercentBar writes it
constexpr int MESSAGE_MAX_WIDTH = 640;
constexpr int MESSAGE_INSET = 20;   // the box is this much narrower than the grid
constexpr int BAR_GAP = 10;         // between the text and the bar below it
constexpr unsigned MESSAGE_FORMAT = DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
constexpr int SETTING_CONTROLS = 5; // the three filter edits, from, to
// Window configuration files keep the dates in one form, whatever the language.
const QString SETTING_DATE_FORMAT = QStringLiteral("dd.MM.yyyy");

QDate MeterDate(std::int64_t seconds)
{
    // The meter's times are its wall-clock time counted as if it were UTC.
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date();
}

std::int64_t MeterSeconds(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

QByteArray SettingName(int i) { return Sprintf(u"filter_%d", i).toLatin1(); }

} // namespace

CLogsView::CLogsView(CListLogs* kinds, QWidget* parent)
    : QWidget(parent)
    , m_kinds(kinds)
    , m_grid(new CGridLogs(this, this))
    , m_from(new QDateEdit(this))
    , m_to(new QDateEdit(this))
    , m_kind(LOG_KIND_NONE)
{
    for (auto& filter : m_filters) {
        filter = new CSparkColorEditWithPng(this);
        filter->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
        filter->hide();
        connect(filter, &QLineEdit::textChanged, this, &CLogsView::OnFilterEdited);
    }
    SetCueTexts();
    for (QDateEdit* picker : {m_from, m_to}) {
        picker->setCalendarPopup(true);
        picker->hide();
        connect(picker, &QDateEdit::dateChanged, this, &CLogsView::OnDatesChanged);
    }
    // The filter edits follow the columns the user drags.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_kind == LOG_KIND_HISTORY)
            Layout();
    });
}

CLogsView::~CLogsView() = default;

void CLogsView::OnShown(CUSM* meter)
{
    m_meter = meter;
    m_kinds->Fill(meter);
    m_kind = m_kinds->GetCurSelKind();
    emit stateChanged();
}

void CLogsView::OnKindClicked(CUSM* meter)
{
    m_meter = meter;
    const int kind = m_kinds->GetCurSelKind();
    if (kind == m_kind && m_loaded)
        return;
    ShowKind(meter, kind);
}

void CLogsView::ShowKind(CUSM* meter, int kind, bool refresh)
{
    m_loaded = true;
    m_kind = kind;
    m_refreshNeeded = false;
    m_grid->ShowLog(meter, kind, refresh);
    ShowFilterControls();
    Layout();
    UpdateGridVisibility();
    update();
    emit stateChanged();
}

void CLogsView::OnMeterChanged(CUSM* meter)
{
    m_meter = meter;
    // The program's own logs hold every meter; an archive is reread only on demand.
    const bool keeps = m_kind == LOG_KIND_HISTORY || m_kind == LOG_KIND_COMMLOG || IsArchiveKind(m_kind);
    if (m_loaded && keeps) {
        update();
        emit stateChanged();
        return;
    }
    if (m_loaded && !isVisible()) {
        m_refreshNeeded = true;
        UpdateGridVisibility();
        update();
        emit stateChanged();
        return;
    }
    m_kinds->Fill(meter);
    ShowKind(meter, m_kinds->GetCurSelKind());
}

void CLogsView::OnMeterListChanged(CUSM* frameMeter)
{
    if (frameMeter != m_meter)
        OnMeterChanged(frameMeter);
}

bool CLogsView::HasRefreshButton() const { return m_kind != LOG_KIND_COMMLOG && m_kind != LOG_KIND_NONE; }

bool CLogsView::HasExportButton() const
{
    return m_kind != LOG_KIND_COMMLOG && m_kind != LOG_KIND_NONE
        && m_grid->isVisible() && m_grid->HasRows();
}

bool CLogsView::HasDeleteButton() const
{
    const int level = AppCore() ? AppCore()->GetUserLevel() : USER_LEVEL_MONITOR;
    if (m_kind == LOG_KIND_HISTORY)
        return level >= ActLevel(EAct::HistoryDelete);
    return IsArchiveKind(m_kind) && level >= ActLevel(EAct::ArchiveDelete);
}

void CLogsView::Refresh()
{
    if (!HasRefreshButton())
        return;
    m_refreshNeeded = false;
    // The rows shown stay should the read fail; after a delete they are gone for good.
    ShowKind(m_meter, m_kind, true);
}

void CLogsView::Export()
{
    if (!HasExportButton())
        return;
    if (m_kind == LOG_KIND_HISTORY)
        m_grid->ExportPdf();
    else
        m_grid->ExportText(m_kind);
}

void CLogsView::Delete()
{
    // Asked first, naming what goes; the act asks for its level after the answer, as the user
    // may have logged down in another window meanwhile.
    if (m_kind == LOG_KIND_HISTORY) {
        const QString path = AppCore()->GetHistoryPath();
        if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_ASK_DELETE_HISTORY),
                              GetLogKindName(LOG_KIND_HISTORY), path)
            != IDYES)
            return;
        std::optional<CActPass<EAct::HistoryDelete>> pass = MayActOrTell<EAct::HistoryDelete>(this);
        if (!pass)
            return;
        AppCore()->DeleteHistoryFile(std::move(*pass));
        ShowKind(m_meter, m_kind);
    } else if (IsArchiveKind(m_kind) && m_meter) {
        const int kind = m_kind;
        if (!ShowsArchiveOfMeter(kind))
            return;
        if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, u"%s", DeleteArchiveQuestion(m_meter->GetName(), m_kind))
            != IDYES)
            return;
        // The frame may have chosen another meter while the question was open.
        if (!ShowsArchiveOfMeter(kind))
            return;
        // The rows shown stay when nothing was sent; after a delete they are gone for good.
        if (DeleteArchive(m_meter, m_kind, this))
            ShowKind(m_meter, m_kind);
    }
}

bool CLogsView::ShowsArchiveOfMeter(int kind)
{
    // An archive is not reread when the frame chooses another meter: its rows may still be
    // the last meter's, and a delete then must not reach the meter chosen since.
    if (m_meter && m_kind == kind && m_grid->GetMeter() == m_meter && m_grid->GetKind() == kind)
        return true;
    if (m_meter)
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_LOGS_ARCHIVE_OF_OTHER_METER),
                          m_meter->GetName());
    return false;
}

QString CLogsView::GetTitle() const
{
    const QString kind = m_kinds->GetCurSelText();
    if (m_meter && (m_kind == LOG_KIND_PARAMETERS || m_kind == LOG_KIND_EVENTS))
        return m_meter->GetName() + QStringLiteral(":  ") + kind;
    return kind;
}

void CLogsView::WriteSettings(xmlNode* element) const
{
    const std::array<QWidget*, SETTING_CONTROLS> controls = {m_filters[0], m_filters[1], m_filters[2], m_from, m_to};
    for (int i = 0; i < SETTING_CONTROLS; ++i) {
        const QWidget* control = controls[static_cast<std::size_t>(i)];
        const QString text = i < 3 ? static_cast<const QLineEdit*>(control)->text()
                                   : static_cast<const QDateEdit*>(control)->date().toString(SETTING_DATE_FORMAT);
        XmlAddChildText(element, SettingName(i).constData(), text.trimmed());
    }
    XmlAddChildInt(element, "logtype", m_kind);
}

void CLogsView::ReadSettings(const xmlNode* element)
{
    for (int i = 0; i < SETTING_CONTROLS; ++i) {
        QString text;
        if (!XmlGetChildText(element, SettingName(i).constData(), text))
            continue;
        if (i < 3) {
            m_filters[static_cast<std::size_t>(i)]->setText(text);
            continue;
        }
        const QDate date = QDate::fromString(text, SETTING_DATE_FORMAT);
        if (date.isValid())
            (i == 3 ? m_from : m_to)->setDate(date);
    }
    int kind = LOG_KIND_HISTORY;
    XmlGetChildInt(element, "logtype", kind);
    m_kinds->SelectKind(kind);
}

void CLogsView::SetReadProgress(int percent)
{
    m_progress = percent;
    if (m_refreshNeeded)
        return;
    UpdateGridVisibility();
    // The box lies in the grid's place and grows when the meter falls silent: the box painted
    // last is no bound of the next.
    if (percent != -1)
        update(GridRect());
    else
        update();
    if (percent == -1)
        emit stateChanged();
}

void CLogsView::ShowArchiveDates(std::int64_t first, std::int64_t last, bool any)
{
    if (!IsArchiveKind(m_kind))
        return;
    for (auto* filter : m_filters)
        filter->hide();
    m_from->setVisible(any);
    m_to->setVisible(any);
    if (!any)
        return;
    SetDateFormats();
    const QDate from = MeterDate(first), to = MeterDate(last);
    {
        const QSignalBlocker blockFrom(m_from), blockTo(m_to);
        for (QDateEdit* picker : {m_from, m_to})
            picker->setDateRange(from, to);
        m_from->setDate(from);
        m_to->setDate(to);
    }
    OnDatesChanged();
}

void CLogsView::ShowReadFailure(const QString& text)
{
    m_failure = text;
    m_refreshFailure.clear();
    UpdateGridVisibility();
    update();
    emit stateChanged();
}

void CLogsView::ShowRefreshFailure(const QString& text)
{
    m_refreshFailure = text;
    update();
    emit stateChanged();
}

void CLogsView::ShowFilterControls()
{
    m_from->hide();
    m_to->hide();
    for (auto* filter : m_filters)
        filter->setVisible(m_kind == LOG_KIND_HISTORY);
}

QRect CLogsView::GridRect() const
{
    const int top = m_kind == LOG_KIND_HISTORY ? GRID_TOP_HISTORY : (IsArchiveKind(m_kind) ? GRID_TOP_ARCHIVE : 0);
    return QRect(0, top, width(), std::max(height() - top, 0));
}

void CLogsView::Layout()
{
    const QRect grid = GridRect();
    m_grid->setGeometry(grid);
    const int first = m_grid->GetColumnCount() > 0 ? m_grid->GetColumnWidth(0) : 0;
    int x = first;
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        const bool last = i + 1 == m_filters.size();
        const int w = last || column >= m_grid->GetColumnCount() ? width() - x : m_grid->GetColumnWidth(column);
        m_filters[i]->setGeometry(x, 0, std::max(w, 0), CONTROL_HEIGHT);
        x += w;
    }
    m_from->setGeometry(0, 0, first, CONTROL_HEIGHT);
    m_to->setGeometry(0, ROW_STEP, first, CONTROL_HEIGHT);
}

void CLogsView::OnFilterEdited()
{
    if (m_kind != LOG_KIND_HISTORY)
        return;
    QStringList texts;
    for (const auto* filter : m_filters)
        texts << filter->text().trimmed();
    m_grid->FilterByText(texts, 1);
}

void CLogsView::OnDatesChanged()
{
    if (!IsArchiveKind(m_kind))
        return;
    m_grid->FilterByDateAndText(MeterSeconds(m_from->date(), QTime(0, 0, 0)),
                                MeterSeconds(m_to->date(), QTime(23, 59, 59)), {}, {});
}

void CLogsView::SetCueTexts()
{
    for (auto* filter : m_filters)
        filter->SetCueText(LoadLangString(IDS_FILTER));
}

void CLogsView::SetDateFormats()
{
    // The dates as the grid shows them.
    for (QDateEdit* picker : {m_from, m_to})
        picker->setDisplayFormat(LocaleDateFormat());
}

bool CLogsView::ShowsMessage() const { return m_progress != -1 || m_refreshNeeded || !m_failure.isEmpty(); }

void CLogsView::UpdateGridVisibility() { m_grid->setVisible(!ShowsMessage()); }

QString CLogsView::MessageText() const
{
    if (m_refreshNeeded)
        return LoadLangString(IDS_LOGS_CLICK_REFRESH);
    if (m_progress != -1) {
        // A read of a silent meter starts again and again at 0 %: it waits for the meter.
        const QString read = LoadLangString(IDS_LOGS_READING);
        return IsMeterSilent(m_meter) ? SilentMeterText(read) : read + QStringLiteral("...");
    }
    return m_failure;
}

void CLogsView::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_WHITE);
    if (!ShowsMessage()) {
        m_messageRect = m_noteRect = m_barRect = QRect();
        if (!m_refreshFailure.isEmpty())
            PaintRefreshFailure(dc);
        return;
    }
    // The text wraps to the box's width, measured as it is drawn (a language's letters may come
    // from another font than the style's); the bar is as high as its percentage.
    const QRect grid = GridRect();
    const QString text = MessageText();
    const int w = std::max(std::min(grid.width() - MESSAGE_INSET, MESSAGE_MAX_WIDTH), 0);
    dc.SelectStyle(MESSAGE_STYLE);
    const int textHeight = dc.Painter()
                               .fontMetrics()
                               .boundingRect(QRect(0, 0, w, grid.height() + 1), DrawTextQtFlags(MESSAGE_FORMAT), text)
                               .height();
    const bool bar = m_progress != -1 && !m_refreshNeeded;
    const int barHeight = bar ? std::max(PERCENT_BAR_HEIGHT, QFontMetrics(GetStyleFont(PERCENT_STYLE)).height()) : 0;
    const int h = textHeight + (bar ? BAR_GAP + barHeight : 0);
    // Never above the grid's place: the text's start stays in view.
    const int top = grid.top() + std::max((grid.height() - h) / 2, 0);
    m_messageRect = QRect(grid.left() + (grid.width() - w) / 2, top, w, h);
    m_noteRect = QRect(m_messageRect.topLeft(), QSize(w, textHeight));
    m_barRect = bar ? QRect(m_messageRect.left(), m_noteRect.bottom() + 1 + BAR_GAP, w, barHeight) : QRect();
    DrawText(dc, m_noteRect, MESSAGE_FORMAT, text);
    if (bar)
        DrawPercentBar(dc, m_barRect.left(), m_barRect.top(), w, m_progress, true, barHeight);
}

void CLogsView::PaintRefreshFailure(CScreenDC& dc)
{
    // Beside the date pickers, one line each, over the rows they concern.
    const int x = m_from->width() + MESSAGE_INSET;
    m_messageRect = QRect(x, 0, std::max(width() - x, 0), ROW_STEP + CONTROL_HEIGHT);
    dc.SelectStyle(MESSAGE_STYLE);
    const unsigned format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    DrawText(dc, QRect(x, 0, m_messageRect.width(), CONTROL_HEIGHT), format, m_refreshFailure);
    DrawText(dc, QRect(x, ROW_STEP, m_messageRect.width(), CONTROL_HEIGHT), format, LoadLangString(IDS_LOGS_ROWS_KEPT));
}

void CLogsView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Layout();
}

bool CLogsView::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetCueTexts();
        SetDateFormats();
        update();
        emit stateChanged();
        return true;
    }
    return QWidget::event(e);
}
