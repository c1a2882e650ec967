#pragma once
// The content of the logs screen beside its list of log kinds: the logbook grid with the
// filter edits over its columns (meter history), the date pickers (archives), and in the
// grid's place the read progress, the refresh request or why a read ended. The screen owns
// the kind list, draws the title and the buttons this view asks for, and tells the view
// about its meter and the list's clicks.
#include "gui/tables/logbook/LogsScreenLink.h"

#include <QRect>
#include <QWidget>
#include <array>
#include <libxml/tree.h>

class CGridLogs;
class CListLogs;
class CScreenDC;
class CSparkColorEditWithPng;
class CUSM;
class QDateEdit;

class CLogsView : public QWidget, public CLogsScreenLink
{
    Q_OBJECT
public:
    // Where the controls stand from the view's top: the filter edits and the from-picker in
    // row 0, the to-picker in row 1; the grid below them.
    static constexpr int CONTROL_HEIGHT = 24;
    static constexpr int ROW_STEP = 26;
    static constexpr int GRID_TOP_HISTORY = 36;
    static constexpr int GRID_TOP_ARCHIVE = 62;

    CLogsView(CListLogs* kinds, QWidget* parent = nullptr);
    ~CLogsView() override;

    // The screen is shown: the list is filled for the frame's meter, nothing is read.
    void OnShown(CUSM* meter);
    // The list's selection changed: another kind is shown (and read) for the meter.
    void OnKindClicked(CUSM* meter);
    // The frame chose another meter, or the meter's version changed: the kinds that are
    // read from the meter read again (at once when visible, on "Aktualisieren" otherwise).
    void OnMeterChanged(CUSM* meter);
    // The site's meters changed: the meter handling when the frame's meter is another one.
    void OnMeterListChanged(CUSM* frameMeter);

    // The screen's buttons: which it shows, and their actions. The delete of the meter history
    // or of an archive is offered from the level of its act, asks first, naming what goes, and
    // then asks for the level again.
    bool HasRefreshButton() const;
    bool HasExportButton() const;
    bool HasDeleteButton() const;
    void Refresh();
    void Export();
    void Delete();

    // The screen's title: the list's kind, after the meter's name for its own logbooks.
    QString GetTitle() const;
    int GetKind() const { return m_kind; }
    CUSM* GetMeter() const { return m_meter; }
    bool IsRefreshNeeded() const { return m_refreshNeeded; }
    int GetProgress() const { return m_progress; }
    QRect GetMessageRect() const { return m_messageRect; }
    // Within that box as last painted: the text, wrapped to the box's width, and the read's
    // bar with its percentage below it (empty without a bar).
    QRect GetNoteRect() const { return m_noteRect; }
    QRect GetBarRect() const { return m_barRect; }
    // What the view shows in the grid's place: the read, the refresh request or the failure.
    QString MessageText() const;
    CGridLogs* GetGrid() const { return m_grid; }
    CSparkColorEditWithPng* GetFilter(int i) const { return m_filters[static_cast<std::size_t>(i)]; }
    QDateEdit* GetFromPicker() const { return m_from; }
    QDateEdit* GetToPicker() const { return m_to; }

    // The screen's element of the window configuration: "filter_0" to "filter_4" and
    // "logtype"; reading selects that kind in the list (the meter history when absent).
    void WriteSettings(xmlNode* element) const;
    void ReadSettings(const xmlNode* element);

    // CLogsScreenLink
    void SetReadProgress(int percent) override;
    void ShowArchiveDates(std::int64_t first, std::int64_t last, bool any) override;
    void ShowReadFailure(const QString& text) override;
    void ShowRefreshFailure(const QString& text) override;
    // Why the refresh of the archive shown failed; empty when it did not.
    QString GetRefreshFailure() const { return m_refreshFailure; }

signals:
    // The title or the buttons may have changed: the screen repaints.
    void stateChanged();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowKind(CUSM* meter, int kind, bool refresh = false);
    void ShowFilterControls();
    void Layout();
    void OnFilterEdited();
    void OnDatesChanged();
    void SetCueTexts();
    void SetDateFormats();
    void UpdateGridVisibility();
    bool ShowsMessage() const;
    // Whether the grid shows that archive of the meter the view is on; otherwise says so.
    bool ShowsArchiveOfMeter(int kind);
    void PaintRefreshFailure(CScreenDC& dc);
    QRect GridRect() const;

    CListLogs* m_kinds;
    CGridLogs* m_grid;
    std::array<CSparkColorEditWithPng*, 3> m_filters{};
    QDateEdit* m_from;
    QDateEdit* m_to;
    CUSM* m_meter = nullptr;
    int m_kind;
    int m_progress = -1;
    QRect m_messageRect;
    QRect m_noteRect;
    QRect m_barRect;
    bool m_refreshNeeded = false;
    bool m_loaded = false;
    QString m_failure;
    QString m_refreshFailure;
};
