/*
 * Reads raw signals from a meter or a file, shows them on the chart and saves them, once or round
 * after round. A request gets a cookie and a buffer from m_requests; the reader answers with
 * events, and OnDone moves the data into m_set and from there to the chart. While recording, the
 * end of the last outstanding read saves a file and starts the next round, so the reads themselves
 * drive the loop. Reads must be cancelled before their buffers or the meter go away. Public
 * actions end with StateChanged where buttons or texts may differ.
 */
#include "gui/widgets/rawsignal/WidgetPERawData.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/NewFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "core/widgets/rawsignal/RawHeaderText.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/widgets/chart/ChartExport.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMimeData>

namespace {

// Three paths with two directions each make the six curves.
constexpr int kThreePathCurves = 6;
constexpr int kThreePathCount = 3;
constexpr int kHeaderWidth = 300, kHeaderHeight = 250;
constexpr float kHeaderTabStops[] = {3.6f, 5.13f, 7.56f};
constexpr int kHeaderMargin = 3;
constexpr char kFolderKey[] = "RawDataBin";
constexpr char kExtension[] = "bin";

// The result a done event carries. OnDone treats whatever is neither OK nor failed as cancelled.
enum { RESULT_OK = 0, RESULT_FAILED = 1, RESULT_CANCELLED = 2 };

QString BinFilter()
{
    return FileFilter({IDS_FILTER_BIN});
}

} // namespace

// The selector may be null, so every use of it is guarded. m_target gives the handle under which
// reads are queued, and under which CancelReads withdraws them.
CWidgetPERawData::CWidgetPERawData(CWidgetRawDataSelector* selector, QWidget* parent)
    : CWidget(parent), m_target(this), m_selector(selector), m_chart(new CRawChart(this))
{
    setAcceptDrops(true);
    if (m_selector)
        m_selector->SetChart(this);
    connect(m_chart, &CRawChart::CursorMoved, this, &CWidgetPERawData::MoveCursor);
    connect(m_chart, &CChart::ZoomFinished, this, &CWidgetPERawData::StateChanged);
    SetupChart();
}

// Reads are cancelled first, because the reader writes into buffers m_requests owns. The selector
// is then told to forget this chart, and the header window, which has no parent, is deleted by
// hand.
CWidgetPERawData::~CWidgetPERawData()
{
    CancelReads();
    if (m_selector)
        m_selector->SetChart(nullptr);
    delete m_header;
}

// Without a meter the full number of paths applies, so a file can be shown with no meter set.
int CWidgetPERawData::PathCount() const
{
    return m_meter && m_meter->IsThreePath() ? kThreePathCount : RAW_PATHS;
}

// ClearAll must run before m_meter changes, since it cancels the reads at the old meter's reader.
// ReplotAll follows the change because the number of curves depends on the new meter.
void CWidgetPERawData::SetMeter(CUSM* meter)
{
    ClearAll();
    m_meter = meter;
    if (m_meter)
        m_meter->CreateRawReader();
    if (m_selector)
        m_selector->SetMeter(meter);
    ReplotAll();
    emit StateChanged();
}

// Empties the chart as well, so after the constructor it is called only from ReplotAll, which
// plots the curves again.
void CWidgetPERawData::SetupChart()
{
    m_chart->Setup(m_set.GetCommonLength(), PathCount() == kThreePathCount ? kThreePathCurves : 2 * RAW_PATHS);
}

// Hands over the shown directions but draws nothing yet; callers follow with UpdateAll, whose
// EndUpdate brings them to the screen.
void CWidgetPERawData::PlotPath(int path)
{
    const CRaw& raw = m_set.Path(path);
    for (int d = 0; d < RAW_DIRECTIONS; ++d) {
        if (!raw.shown[d])
            continue;
        m_chart->PlotCurve(raw.CurveNumber(d), raw.samples[static_cast<size_t>(d)].data(), raw.sampleCount,
                           raw.colour[d], raw.lineType[d]);
    }
}

// Needed whenever the common length, the number of curves or a curve's style changes, as each
// curve is padded to the common length when plotted.
void CWidgetPERawData::ReplotAll()
{
    SetupChart();
    for (int path = 0; path < RAW_PATHS; ++path)
        if (m_set.Path(path).hasData)
            PlotPath(path);
    UpdateAll();
}

// The cookie ties the answer to its path and buffer. The buffer stays with m_requests and must
// live until the read completes or is cancelled. A read already pending for the path isn't looked
// for here; SetDirectionSelected does that before calling.
void CWidgetPERawData::RequestPath(int path)
{
    if (!m_meter || path < 0 || path >= RAW_PATHS)
        return;
    const int cookie = m_requests.Add(path);
    m_meter->CreateRawReader()->QueueRequest(path, m_requests.BufferOf(cookie), RAW_RECORD_SIZE, m_target.handle(),
                                             cookie);
}

void CWidgetPERawData::RequestSelectedPaths()
{
    for (int path = 0; path < RAW_PATHS; ++path) {
        const CRaw& raw = m_set.Path(path);
        // One shown direction is enough, and both together still make one read, since a record
        // holds both.
        if (raw.shown[0] || raw.shown[1])
            RequestPath(path);
    }
}

bool CWidgetPERawData::event(QEvent* e)
{
    const unsigned message = CAppEvent::MessageOf(e);
    if (message == WM_APP_RAWDATA_PROGRESS || message == WM_APP_RAWDATA_DONE) {
        const auto* app = static_cast<const CAppEvent*>(e);
        // Both messages carry the cookie in lParam; wParam is the percentage or the result. A done
        // event that is no CRawDoneEvent gives an empty failure text, for which OnDone shows the
        // general error.
        if (message == WM_APP_RAWDATA_PROGRESS) {
            OnProgress(static_cast<int>(app->wParam()), static_cast<int>(app->lParam()));
        } else {
            const auto* done = dynamic_cast<const CRawDoneEvent*>(app);
            OnDone(static_cast<int>(app->wParam()), static_cast<int>(app->lParam()), done ? done->Failure() : QString());
        }
        return true;
    }
    if (message == WM_APP_LANGUAGE_CHANGED) {
        // A new language changes only texts, so the legend and the header window are rebuilt and
        // the curves stay as they are.
        UpdateLegend();
        m_chart->EndUpdate();
        UpdateHeaderWindow();
        return true;
    }
    return CWidget::event(e);
}

// A cookie whose request was cleared has no path any more, and its late progress is dropped.
void CWidgetPERawData::OnProgress(int percent, int cookie)
{
    const int path = m_requests.PathOf(cookie);
    if (path >= 0 && m_selector)
        m_selector->SetProgress(path, percent);
}

void CWidgetPERawData::OnDone(int result, int cookie, const QString& failure)
{
    const int path = m_requests.PathOf(cookie);
    // A read of a display that was cleared meanwhile.
    if (path < 0)
        return;
    // Ends the request and must come before the check of Outstanding below, which has to see this
    // read as finished.
    const std::optional<CRawRequests::sRead> read = m_requests.Complete(cookie, result == RESULT_OK);
    if (result == RESULT_OK) {
        QString text;
        // Arrive takes the record into the set and returns whether the common length grew. If it
        // did, the x range and the padding of all curves are out of date and everything is plotted
        // again; otherwise this path is enough.
        const bool grew = m_set.Arrive(path, read->buffer->data(), Clock::NowSecs(), text);
        if (!text.isEmpty() && m_meter)
            CommLogText(m_meter->GetName(), text);
        if (grew)
            ReplotAll();
        else
            PlotPath(path);
        if (m_selector)
            m_selector->SetPathResult(path, text, m_set.Path(path).arrival);
        UpdateAll();
    } else if (result == RESULT_FAILED) {
        // What failed and why came with this read's end: the reader is at the next one by now.
        if (m_selector)
            m_selector->SetPathResult(path, failure.isEmpty() ? LoadLangString(IDS_RAW_ERROR) : failure, 0);
    } else if (m_selector) {
        // A cancelled read leaves no result, only a progress of -1, the value ClearAll also sets.
        m_selector->SetProgress(path, -1);
    }
    // A failed read counts as arrived, so a recording goes on; a set without any good
    // read is not saved but read again.
    if (m_recording.IsOn() && m_requests.Outstanding() == 0) {
        // With three reads of which one failed, two succeeded and the file is saved; with all
        // three failed, no file is written.
        if (m_requests.CycleSucceeded() > 0)
            SaveRawDataFile();
        // Saving can end the recording, for instance on an invalid file name, so its state is
        // asked again before the next round.
        if (m_recording.IsOn())
            RequestSelectedPaths();
    }
    emit StateChanged();
}

// Switching off clears only the curve; the samples stay in the set, so switching on again plots
// them without a new read. Data from a file is never completed by a read from the meter.
void CWidgetPERawData::SetDirectionSelected(int path, int direction, bool on)
{
    CRaw& raw = m_set.Path(path);
    if (raw.shown[direction] == on)
        return;
    raw.shown[direction] = on;
    if (!on) {
        m_chart->ClearCurve(raw.CurveNumber(direction));
        UpdateAll();
    } else if (raw.hasData) {
        PlotPath(path);
        UpdateAll();
    } else if (!m_set.IsFromFile() && !m_requests.IsPending(path)) {
        // One record holds both directions: a read under way brings this one too.
        RequestPath(path);
    }
    emit StateChanged();
}

void CWidgetPERawData::ClearPath(int path)
{
    CRaw& raw = m_set.Path(path);
    for (int d = 0; d < RAW_DIRECTIONS; ++d) {
        if (!raw.shown[d])
            continue;
        // The flag goes first, as UpdateAll builds the legend and the trigger markers from the
        // set.
        raw.shown[d] = false;
        m_chart->ClearCurve(raw.CurveNumber(d));
        UpdateAll();
    }
    // Without this, showing the path again would plot the old samples instead of reading new ones.
    raw.hasData = false;
    emit StateChanged();
}

// The reader must let go of the buffers before m_requests drops them. Events of these reads that
// are already under way find no path for their cookie and are ignored.
void CWidgetPERawData::CancelReads()
{
    if (m_meter)
        m_meter->CreateRawReader()->CancelRequests(m_target.handle());
    // From here on the reader no longer touches the buffers.
    m_requests.Clear();
}

// Cancels, then empties chart and set. It emits no StateChanged: its callers do so after their own
// further steps.
void CWidgetPERawData::ClearAll()
{
    CancelReads();
    if (m_selector)
        m_selector->SetProgress(-1, -1);
    // The curves are cleared before the set, whose shown flags say which curves are on the chart.
    for (int path = 0; path < RAW_PATHS; ++path) {
        const CRaw& raw = m_set.Path(path);
        for (int d = 0; d < RAW_DIRECTIONS; ++d)
            if (raw.shown[d])
                m_chart->ClearCurve(raw.CurveNumber(d));
    }
    m_set.ClearAll();
    if (m_selector)
        m_selector->SetLoadedPaths(std::nullopt);
    UpdateAll();
}

void CWidgetPERawData::Clear()
{
    ClearAll();
    emit StateChanged();
}

// The one place that brings the derived displays in line with the set. EndUpdate comes after
// legend and markers, so that one redraw shows them together with the new curves.
void CWidgetPERawData::UpdateAll()
{
    UpdateLegend();
    UpdateTriggerMarkers();
    m_chart->EndUpdate();
    UpdateHeaderWindow();
}

void CWidgetPERawData::UpdateLegend()
{
    m_chart->SetLegend(m_set.LegendRows(m_cursor));
}

void CWidgetPERawData::UpdateTriggerMarkers()
{
    m_chart->SetTriggerMarkers(m_set.TriggerMarkers());
}

void CWidgetPERawData::MoveCursor(double x)
{
    // A purely vertical mouse move gives the same position and costs no redraw.
    if (x == m_cursor)
        return;
    m_cursor = x;
    m_chart->SetCursorLine(x);
    // The legend shows values at the cursor and so follows each move. Trigger markers and header
    // text don't depend on it, which is why UpdateAll isn't used.
    UpdateLegend();
    m_chart->EndUpdate();
}

bool CWidgetPERawData::HasLiveData() const
{
    return !m_set.IsFromFile() && m_set.HasShownData();
}

bool CWidgetPERawData::IsZoomed() const
{
    return m_chart->IsZoomed();
}

void CWidgetPERawData::UndoZoom()
{
    m_chart->UndoZoom();
    emit StateChanged();
}

void CWidgetPERawData::SaveImage()
{
    ExportChartJpeg(this, m_chart, IDS_RAW_SAVE_IMAGE);
}

// The pass isn't read; asking for it as a parameter makes the caller get one first. A window that
// is already there is brought to the front instead of opening a second.
void CWidgetPERawData::ShowHeaderWindow(CActPass<EAct::RawHeader>)
{
    if (m_header) {
        m_header->raise();
        m_header->activateWindow();
        return;
    }
    m_header = new CReportWnd;
    m_header->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_header->Open(nullptr, false, kHeaderWidth, kHeaderHeight)) {
        // A window that failed to open is never closed, so WA_DeleteOnClose would not free it.
        delete m_header;
        return;
    }
    m_header->SetTextFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    UpdateHeaderWindow();
}

// Writes the whole text anew on each call and returns at once while no window is open, so callers
// needn't ask first.
void CWidgetPERawData::UpdateHeaderWindow()
{
    if (!m_header || !m_header->IsOpen())
        return;
    m_header->SetTitle(LoadLangString(IDS_RAW_HEADER_DATA) + QLatin1Char(' ') + (m_meter ? m_meter->GetName() : QString()));
    m_header->Clear();
    m_header->SetTabStops(static_cast<int>(std::size(kHeaderTabStops)), kHeaderTabStops);
    m_header->SetMargins(kHeaderMargin, kHeaderMargin);
    if (m_set.IsFromFile()) {
        m_header->Printf(u"%s: %s\n", LoadLangString(IDS_RAW_IMPORTED), m_set.GetFileName());
        m_header->Printf(u"%s: %s\n\n", LoadLangString(IDS_USM), m_set.GetFileComment());
    }
    for (int path = 0; path < RAW_PATHS; ++path) {
        const CRaw& raw = m_set.Path(path);
        // The text covers just the paths that have data and at least one direction shown, in path
        // order.
        if (!raw.hasData || !(raw.shown[0] || raw.shown[1]))
            continue;
        const sRawHeaderText text = FormatHeaderText(raw.header.data(), path);
        m_header->SetBold(true);
        m_header->Write(text.title);
        m_header->SetBold(false);
        m_header->Write(text.body);
    }
    m_header->ScrollToTop();
}

// Only the first round is requested here; OnDone keeps it going. If no path is selected nothing is
// read yet, and the recording gets its first file once a direction is switched on and its read
// ends.
void CWidgetPERawData::StartRecording(const QString& folder, const QString& pattern, bool overwrite)
{
    m_recording.Start(folder, pattern, overwrite);
    RequestSelectedPaths();
    emit StateChanged();
}

// ClearAll cancels the outstanding reads, and files are saved only when a round is complete, so an
// unfinished round leaves no file.
void CWidgetPERawData::StopRecording()
{
    m_recording.Stop();
    ClearAll();
    emit StateChanged();
}

// Works in two ways: a running recording names its file from the pattern without a dialog,
// otherwise the user picks the file.
void CWidgetPERawData::SaveRawDataFile()
{
    if (m_recording.IsOn()) {
        QString path;
        CNewFile file;
        // Only the write case returns with the recording still on. Each break leads to the common
        // end below, which stops the recording and clears the display; otherwise the next round
        // would meet the same obstacle and show its message again.
        switch (m_recording.NextFile(m_meter ? m_meter->GetName() : QString(), Clock::NowSecs(), path, file)) {
        case CRawRecording::ENext::Write:
            // A recording onto one of the program's own files ends with its reason.
            if (!MayWriteNamedFile(file.Path(), this))
                break;
            // The file is kept only after a complete write. The return follows either way, so a
            // failed write doesn't end the recording and the next round tries again.
            if (WriteFile(file.Path()))
                file.Keep();
            return;
        case CRawRecording::ENext::Exists:
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_RAW_FILE_EXISTS), path);
            break;
        case CRawRecording::ENext::InvalidName:
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s:\n%s", path, LoadLangString(IDS_RAW_INVALID_FILE_NAME));
            break;
        }
        m_recording.Stop();
        ClearAll();
        emit StateChanged();
        return;
    }
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, false, QString::fromLatin1(kExtension), QString(), OFN_OVERWRITEPROMPT,
                                       BinFilter(), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    if (AppCore())
        dialog.setDirectory(AppCore()->GetRememberedFolder(QString::fromLatin1(kFolderKey)));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    // The folder is remembered as soon as the dialog is accepted, whether or not the write
    // succeeds. OnLoadFile uses the same key, so saving and loading open in the same folder.
    if (AppCore())
        AppCore()->RememberFolder(QString::fromLatin1(kFolderKey), QFileInfo(path).absolutePath());
    if (MayWriteNamedFile(path, this))
        WriteFile(path);
}

bool CWidgetPERawData::WriteFile(const QString& path)
{
    // The leading :: is needed, because the member function of the same name hides the free one.
    return ::SaveRawDataFile(path, m_meter ? m_meter->GetName() : QString(), m_set.ShownPaths());
}

// Clears first, which also cancels live reads, so their data can't arrive among the file's. If the
// file can't be shown, the display therefore stays empty instead of returning to the former
// curves.
bool CWidgetPERawData::LoadRawDataFile(const QString& path)
{
    ClearAll();
    std::array<bool, RAW_PATHS> loaded{};
    const bool shown = m_set.LoadFile(path, PathCount(), loaded);
    if (shown) {
        // The selector learns which paths the file held before the curves are plotted.
        if (m_selector)
            m_selector->SetLoadedPaths(loaded);
        ReplotAll();
    }
    emit StateChanged();
    return shown;
}

void CWidgetPERawData::OnLoadFile()
{
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QString::fromLatin1(kExtension), QString(), OFN_FILEMUSTEXIST,
                                       BinFilter(), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_RAW_CHOOSE_FILE));
    if (AppCore())
        dialog.setDirectory(AppCore()->GetRememberedFolder(QString::fromLatin1(kFolderKey)));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (AppCore())
        AppCore()->RememberFolder(QString::fromLatin1(kFolderKey), QFileInfo(path).absolutePath());
    LoadRawDataFile(path);
}

void CWidgetPERawData::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    m_chart->setGeometry(rect());
}

// Lets in a drag of exactly one item while no recording runs; its type is looked at only on the
// drop.
void CWidgetPERawData::dragEnterEvent(QDragEnterEvent* e)
{
    if (!m_recording.IsOn() && e->mimeData()->hasUrls() && e->mimeData()->urls().size() == 1)
        e->acceptProposedAction();
}

void CWidgetPERawData::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    // Loading clears the display and cancels reads, which would disturb a running recording, so
    // that is checked here as well. An item that is not a local file has no path to open.
    if (m_recording.IsOn() || urls.size() != 1 || !urls.front().isLocalFile())
        return;
    const QString path = urls.front().toLocalFile();
    // The case of the extension doesn't matter: data.BIN is taken like data.bin. Other files are
    // left unaccepted and the display stays as it is.
    if (QFileInfo(path).suffix().compare(QString::fromLatin1(kExtension), Qt::CaseInsensitive) != 0)
        return;
    e->acceptProposedAction();
    LoadRawDataFile(path);
}
