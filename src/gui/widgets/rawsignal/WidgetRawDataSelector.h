#pragma once
// The path rows beside the raw-signal chart: per path its name, the percent bar while a
// read runs, else (after the first result) the refresh button with the arrival time or
// what failed and why, and the two direction boxes. It drives the chart and shows what the chart
// reports. Rows follow the meter's active paths (live mode) or a loaded file's paths.
#include "core/widgets/rawsignal/Raw.h"
#include "core/widgets/rawsignal/RawSelectorLayout.h"
#include "gui/ui/widgets/ScrollableWidget.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CUSM;
class CWidgetPERawData;

constexpr int RAW_SELECTOR_TEXT_STYLE = 6;
constexpr COLORREF RAW_SELECTOR_ERROR = 0x0000FF;

class CWidgetRawDataSelector : public CScrollableWidget
{
    Q_OBJECT
public:
    explicit CWidgetRawDataSelector(QWidget* parent = nullptr);

    void SetChart(CWidgetPERawData* chart) { m_chart = chart; }
    // The meter whose paths the rows show in live mode (may be null); takes its paths.
    void SetMeter(CUSM* meter);
    // The meter's active paths changed: ignored in loaded-file mode.
    void OnPathsChanged();

    // With flags: loaded-file mode, rows as the file's paths, both directions shown.
    // Without: live mode, rows as the meter's active paths, no direction shown.
    void SetLoadedPaths(const std::optional<std::array<bool, RAW_PATHS>>& paths);
    // Path -1 clears every row's progress.
    void SetProgress(int path, int percent);
    // Path -1 clears every row's result; an empty text is a good read.
    void SetPathResult(int path, const QString& text, std::int64_t time);

    QSize GetContentSize() const override;
    void OnHoverChanged(bool inside) override;

    bool IsLoadedFileMode() const { return m_loadedFileMode; }
    int RowCount() const;
    // The rows as last laid out (content coordinates).
    std::vector<sRawSelectorRow> Layout() const;
    bool IsShown(int path, int direction) const { return m_rows[static_cast<size_t>(path)].shown[direction]; }
    // What the row's result place shows: the time, what failed and why, or nothing.
    QString ResultText(int path) const;
    QString ResultTip(int path) const;
    int Progress(int path) const { return m_rows[static_cast<size_t>(path)].state.progress; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct sRow
    {
        sRawSelectorRowState state;
        bool ok = false;
        QString text;
        std::int64_t time = 0;
        bool shown[RAW_DIRECTIONS] = {false, false};
    };

    int ColumnX() const;
    QPoint Scroll() const;

    CWidgetPERawData* m_chart = nullptr;
    CUSM* m_meter = nullptr;
    bool m_loadedFileMode = false;
    int m_hovered = -1;
    std::array<sRow, RAW_PATHS> m_rows{};
};
