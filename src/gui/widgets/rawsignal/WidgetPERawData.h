#pragma once
// The raw-signal chart of the raw-data screen: reads the selected paths' raw receive
// signals from its meter through the meter's raw-signal reader, draws one curve per path
// and direction with its trigger marker, lists the shown curves with the read-out cursor's
// values, shows the paths' headers in a text window, saves the shown paths to raw-data
// files and loads them back (also by dropping one .bin file), and records series of files.
// Everything runs on the user-interface thread; the reader reports by posted messages.
#include "core/platform/PostTarget.h"
#include "core/util/UserActs.h"
#include "core/widgets/rawsignal/RawRecording.h"
#include "core/widgets/rawsignal/RawRequests.h"
#include "core/widgets/rawsignal/RawSignalSet.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/ui/widgets/Widget.h"

#include <QPointer>
#include <QString>

class CRawChart;
class CUSM;
class CWidgetRawDataSelector;

class CWidgetPERawData : public CWidget
{
    Q_OBJECT
public:
    explicit CWidgetPERawData(CWidgetRawDataSelector* selector, QWidget* parent = nullptr);
    ~CWidgetPERawData() override;

    // Clears the display and binds the meter (may be null).
    void SetMeter(CUSM* meter);
    CUSM* GetMeter() const { return m_meter; }

    // Called by the path selector.
    void RequestPath(int path);
    void SetDirectionSelected(int path, int direction, bool on);
    void ClearPath(int path);

    // The title line's commands.
    // Saves the shown paths: to the recording's next file while recording, else to a file
    // the user chooses.
    void SaveRawDataFile();
    // Loads a file after ClearAll; false (nothing drawn) on any failure, which is shown.
    bool LoadRawDataFile(const QString& path);
    void OnLoadFile();
    // The chart as a JPEG of a size and file the user chooses.
    void SaveImage();
    void UndoZoom();
    // The raw record's header data in a text window: the act of Show header, with its pass.
    void ShowHeaderWindow(CActPass<EAct::RawHeader> pass);
    void Clear();
    // Starts a recording into folder/<pattern>.bin (the dialog checked the pattern).
    void StartRecording(const QString& folder, const QString& pattern, bool overwrite);
    void StopRecording();

    bool HasLiveData() const;
    bool IsFromFile() const { return m_set.IsFromFile(); }
    bool IsRecording() const { return m_recording.IsOn(); }
    int GetRecordedFiles() const { return m_recording.GetCounter(); }
    const CRawRecording& Recording() const { return m_recording; }
    QString GetFileName() const { return m_set.GetFileName(); }
    QString GetFileComment() const { return m_set.GetFileComment(); }
    bool IsZoomed() const;
    int Outstanding() const { return m_requests.Outstanding(); }

    CRawChart* Chart() const { return m_chart; }
    const CRawSignalSet& Signals() const { return m_set; }
    CRawSignalSet& Signals() { return m_set; }
    CReportWnd* HeaderWindow() const { return m_header; }
    // Moves the read-out cursor to a sample position (RAW_CURSOR_OFF: off the chart).
    void MoveCursor(double x);
    // Draws every path again after a change of colours or widths.
    void ReplotAll();

signals:
    // Something the title line shows changed: data, file, zoom or recording.
    void StateChanged();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void ClearAll();
    void SetupChart();
    void PlotPath(int path);
    void RequestSelectedPaths();
    void OnProgress(int percent, int cookie);
    // failure: what failed and why, for a failed read.
    void OnDone(int result, int cookie, const QString& failure);
    void CancelReads();
    void UpdateLegend();
    void UpdateTriggerMarkers();
    void UpdateHeaderWindow();
    void UpdateAll();
    bool WriteFile(const QString& path);
    int PathCount() const;

    CPostTarget m_target;
    QPointer<CWidgetRawDataSelector> m_selector; // a sibling: it may be destroyed first
    CRawChart* m_chart;
    CUSM* m_meter = nullptr;
    CRawSignalSet m_set;
    CRawRequests m_requests;
    CRawRecording m_recording;
    double m_cursor = -1000000;
    QPointer<CReportWnd> m_header;
};
