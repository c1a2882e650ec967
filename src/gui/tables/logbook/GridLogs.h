#pragma once
// The logbook grid of the logs screen: one of the eight log kinds of a meter, the program's
// own meter history and communication log or a logbook read from the meter, with filters
// and exports.
#include "core/platform/PostTarget.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookRead.h"
#include "core/tables/logbook/MasterLogQueue.h"
#include "gui/ui/grid/SparkGrid.h"

#include <memory>
#include <optional>

class CLogsScreenLink;
class CUSM;

class CGridLogs : public CSparkGrid
{
    Q_OBJECT
public:
    explicit CGridLogs(CLogsScreenLink* screen, QWidget* parent = nullptr);
    ~CGridLogs() override;

    // Shows a kind of the meter: the rows go, the columns are set up, and the log is
    // filled or its read starts. Any earlier read ends. With keepRows (a refresh) an
    // archive's rows come back when its read fails, with the screen told of the failure.
    void ShowLog(CUSM* meter, int kind, bool keepRows = false);

    // Hide the rows that do not match the screen's filter fields.
    void FilterByText(const QStringList& texts, int firstColumn);
    void FilterByDateAndText(std::int64_t from, std::int64_t to, const QString& text1, const QString& text2);

    // Saves the rows as TXT or CSV (kinds 1, 2, 4 to 7) where the user chooses.
    void ExportText(int kind);
    // Saves the meter history as a PDF table where the user chooses and opens it.
    void ExportPdf();

    int GetKind() const { return m_kind; }
    CUSM* GetMeter() const { return m_meter; }
    const CLogTable& Table() const { return m_table; }
    bool HasRows() const { return GetRowCount() > GetFixedRowCount(); }
    bool IsReading() const { return m_read.IsRunning(); }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnModbusDone(std::uintptr_t wParam, std::intptr_t cookie);
    void OnReadFinished();
    // The read of a refresh failed: the rows shown before come back.
    void RestoreKeptRows(const QString& failure);
    void EndReadOfRemovedMeter();
    void SetHeaders();
    void ApplyWidths();
    void RemoveRows();
    // Puts the table's rows into the grid.
    void ShowRows();
    void ShowCommLog();
    void ApplyRowVisibility(int changed);

    CLogsScreenLink* m_screen;
    bool m_widthsUserManaged = false;
    int m_kind = -1;
    CUSM* m_meter = nullptr;
    CPostTarget m_target;
    CMasterLogQueue m_queue;
    CLogbookRead m_read;
    CLogTable m_table;
    sArchiveSpan m_span;
    // The archive shown before a refresh, while its read runs.
    struct sShownArchive
    {
        CLogTable table;
        sArchiveSpan span;
    };
    std::optional<sShownArchive> m_kept;
};
