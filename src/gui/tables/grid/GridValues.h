#pragma once
// The values grid: the live values of a value list, one row per meter and value, refreshed
// every second. A parameter typed into its value cell is written to the meter (one
// write-multiple-registers request and a line in the meter history) when the user's level
// allows it; menu parameters offer their texts in a drop-down list. The grid also records
// its rows to a CSV file.
#include "core/meter/modbus/MbId.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/recording/CsvRecordFile.h"
#include "core/util/NewFile.h"
#include "gui/ui/grid/ToolGridCtrl.h"

#include <array>
#include <QString>

class CUSM;
class Cusewert;
struct sValueList;

class CGridValues : public CToolGridCtrl
{
    Q_OBJECT
public:
    static constexpr int IDT_VALUES_GRID = 1;
    static constexpr int kRefreshMs = 1000;
    static constexpr int kCellMargin = 5;
    static constexpr int kRowHeight = 30;
    static constexpr COLORREF CLR_BODY = 0xEBEBEB;
    static constexpr COLORREF CLR_NOT_WRITABLE = 0x9999FF;
    // The tooltip zones: the first pixels of the coordinate cell, the last of the value cell.
    static constexpr int kTipZone = 20;
    // The period archive interval: changing it clears the meter's logs.
    static inline const QString COORD_ARCHIVE_INTERVAL = QStringLiteral("J-45");

    explicit CGridValues(QWidget* parent = nullptr);
    ~CGridValues() override;

    // Fills the grid with the list's rows for the meter; no list empties it.
    void SetValueList(CUSM* meter, const sValueList* list);
    // Effective at the next resize.
    void ShowUsmColumn(bool show);
    // Re-decides for every row whether the user may write its value.
    void UpdateWriteAccess();
    void OnLanguageChanged();

    // CSV recording.
    void StartRecording();
    // False when the last lines could not be written (the user was told).
    bool StopRecording();
    // True when no recording runs, or the user agreed to end it.
    bool QueryStopRecording();
    bool IsRecording() const { return m_record.IsOpen(); }
    unsigned GetRecordTicks() const { return m_ticks; }
    QString GetRecordPath() const { return m_record.GetPath(); }
    unsigned GetRaster() const { return m_raster; }
    // Opens the recording file directly (the dialog's OK ends here); a path of the proposal's
    // name is made as a new file (core/util/NewFile.h).
    bool StartRecordingTo(const QString& path, unsigned raster, const CNewFileName& proposal = {});

    QString GetCaption() const { return m_caption; }
    int GetRowsAdded() const { return m_rowsAdded; }
    bool AreWidthsUserManaged() const { return m_widthsUserManaged; }
    CUSM* GetRowUsm(int row) const;
    const Cusewert* GetRowDefinition(int row) const;
    // One refresh, as the timer does it every second.
    void Tick();

    QString GetCellToolTip(int row, int column, int xInCell) override;

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void PreSubclassWindow();
    void SetHeaderTexts();
    void AppendRow(CUSM* meter, const Cusewert* def);
    void ApplyWriteAccess(int row);
    void ApplyWidths();
    void OnOptionsChanged();
    void OnHeaderEndDrag();
    void OnBeginEdit(int row, int column, bool* allow);
    void OnEndEdit(int row, int column);
    void RestoreValueCell(int row);
    bool IsCellEdited(int row, int column) const;
    // Recording.
    // The recording's three header lines for the rows as they stand: meters, names, units.
    std::array<QString, 3> HeaderLines();
    void WriteHeaderLines();
    // The rows or their units changed under a running recording: its header no longer names
    // them, so it ends whole and the user learns of it.
    void EndRecordingForChange();
    void AppendLineValue(QString& line, int row);
    void EndLine(const QString& line);
    void RecordWriteFailed();
    bool AskStopRecording();
    void OnQueryClose(bool* mayClose);
    void OnQueryRemoveMeter(const CUSM* meter, bool* mayRemove);
    QString DetailsTip(int row) const;

    int m_rowsAdded = 0;
    int m_lastScope = -1;
    CUSM* m_editUsm = nullptr;
    const Cusewert* m_editDef = nullptr;
    QString m_editText;
    QString m_caption;
    CCsvRecordFile m_record;
    unsigned m_raster = 1;
    unsigned m_ticks = 0;
    QString m_separator;
    QStringList m_recordedUnits; // the header's units line, the time column first
    CMbId m_registrations;
    bool m_usmColumnShown = true;
    bool m_widthsUserManaged = false;
    bool m_refilling = false;
    bool m_sizing = false;
    int m_timerId = 0;
};
