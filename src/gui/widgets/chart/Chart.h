#pragma once
// The program's chart: every chart (trends, user plots, raw signals, the curve-correction
// chart) is one of these, on QCustomPlot. The owner fills a fixed number of points per curve
// (the null value leaves a gap), styles the curves and axes, and ends every change with
// EndUpdate; the chart then takes only the points that changed. Box zoom, undo, the legend,
// marker lines, a table of texts over the graph, exact-size images and printing into a
// rectangle in millimetres complete it.
#include "gui/widgets/chart/ChartData.h"
#include "gui/widgets/chart/ChartStyle.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class CChartTable;
class QCPAbstractItem;
class QCPGraph;
class QCPItemLine;
class QCPPainter;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;

struct sChartRange
{
    double min = 0;
    double max = 0;
    bool operator==(const sChartRange&) const = default;
};

class CChart : public QWidget
{
    Q_OBJECT
public:
    // Days between the OLE date origin (30 December 1899) and 1 January 1970.
    static constexpr double OLE_DATE_1970 = 25569.0;
    static constexpr double SECONDS_PER_DAY = 86400.0;
    // Clock forms of a time axis.
    static constexpr int CLOCK_12_HOUR = 1, CLOCK_24_HOUR = 2;
    // Forms of the y axis's numbers: plain numbers, or date and time for y values that are
    // wall-clock times in seconds since 1970.
    static constexpr int Y_AXIS_NUMBERS = 0, Y_AXIS_DATE_TIME = 3;
    // The largest picture an export makes: 10,000 pixels a side and 40 million in all
    // (160 MB while it is drawn).
    static constexpr int MAX_IMAGE_SIDE = 10000;
    static constexpr qint64 MAX_IMAGE_PIXELS = 40'000'000;

    CChart(QWidget* parent, int controlId);
    ~CChart() override;

    int GetControlId() const { return m_controlId; }
    // Back to the defaults: no curves or points, no texts, markers or table, automatic
    // ranges, no zoom, the default look.
    void Reset();

    // --- points ---
    CChartData& Data() { return m_data; }
    const CChartData& Data() const { return m_data; }
    void SetNullValue(double value) { m_data.SetNullValue(value); }
    void SetCurveCount(int curves);
    int GetCurveCount() const { return m_data.GetCurveCount(); }
    void SetPointCount(int points) { m_data.SetPointCount(points); }
    int GetPointCount() const { return m_data.GetPointCount(); }
    void SetPoint(int curve, int point, double x, double y);
    // Drops the n oldest points of every curve and appends n empty ones.
    void ShiftLeft(int n) { m_data.ShiftLeft(n); }

    // --- look ---
    void SetCurveStyle(int curve, const sChartCurveStyle& style);
    void SetCurveLabel(int curve, const QString& label);
    void SetCurveVisible(int curve, bool visible);
    void SetColors(const sChartColors& colors);
    void SetLegendShown(bool shown);
    void SetTitle(const QString& title);
    void SetAxisTitles(const QString& x, const QString& y);
    QString GetYAxisTitle() const;
    // Numbers and times of the axes in the program's language now, and its clock.
    void FollowLanguage(int clockType);
    // x values are OLE dates (days since 30 December 1899, local time), labelled in the clock form.
    void SetTimeAxis(bool on, int clockType);
    // Y_AXIS_NUMBERS or Y_AXIS_DATE_TIME (labelled in the clock form of the time axis).
    void SetYAxisFormat(int format);
    int GetYAxisFormat() const { return m_yAxisFormat; }
    void SetXRange(const sChartRange& range);
    // A fixed y range, or none: the range follows the data, widened to whole steps.
    void SetYRange(std::optional<sChartRange> range);

    // --- marker lines: a vertical line from (x, y0) to (x, y1) ---
    void SetMarkerLine(int id, double x, double y0, double y1, COLORREF colour);
    void RemoveMarkerLine(int id);

    // --- the table of texts beside, above or over the graph, one row per curve ---
    void SetTableShown(bool shown);
    void SetTableSize(int rows, int columns);
    // Column widths in characters; columns without one fit their texts.
    void SetTableColumnWidth(int column, int characters);
    void SetTableCell(int row, int column, const QString& text);
    void SetTableCellColor(int row, int column, COLORREF colour);
    QString GetTableCell(int row, int column) const;

    // Takes the changed points, ranges and texts and repaints (an update pass).
    void EndUpdate();

    // --- zoom ---
    bool IsZoomed() const { return m_zoomed; }
    void UndoZoom();
    // The visible ranges: the zoomed ones while zoomed, else the set or automatic ones.
    sChartRange GetVisibleXRange() const;
    sChartRange GetVisibleYRange() const;

    // --- geometry ---
    // The graph area in this widget's pixels.
    QRect GetGraphRect() const;
    QPointF PixelToData(const QPointF& pixel) const;
    QPointF DataToPixel(const QPointF& data) const;
    QPoint GetLastMousePos() const { return m_lastMouse; }

    // --- output ---
    // True for a size an export may make (both sides positive, within the bounds above).
    static bool IsImageSizeAllowed(QSize pixels);
    // The chart laid out at the size, as an image of exactly that many pixels; null for a
    // size not allowed.
    QImage RenderImage(QSize pixels) const;
    // The chart as laid out on screen, scaled to exactly that many pixels (a picture for
    // documents); null for a size not allowed.
    QImage RenderScaledImage(QSize pixels) const;
    // A JPEG of exactly that many pixels, replacing the file only when all of it is on the
    // disk; false when the size is not allowed or the file cannot be written, with the
    // reason in error when given.
    bool ExportJpeg(const QString& path, QSize pixels, QString* error = nullptr) const;
    // Draws the chart on a started page into the rectangle left, top, width, height, each
    // in hundredths of a millimetre of the painter's device.
    void Print(QCPPainter& page, int width, int height, int left, int top) const;

    QCustomPlot* Plot() const { return m_plot; }

signals:
    void ZoomStarted();
    void ZoomFinished();
    void MouseMoved(QPoint pos);
    void RightClicked(QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetUpPlot();
    void ApplyColors();
    void ApplyStyle(int curve);
    void SyncCurve(int curve);
    void ApplyRanges();
    void UpdateSmoothing();
    void Replot();
    // The legend's entries per line for a chart of that width.
    void PlaceLegend(int width) const;
    // The table beside, above or over the graph, as a chart of that size has room for it.
    void PlaceTable(QSize chart) const;
    void OnZoomRect(const QRect& rect);
    double ToKey(double x) const;
    double FromKey(double key) const;
    sChartRange AutoYRange() const;
    void DrawInto(QCPPainter& painter, QSize layout, QSizeF target) const;
    // The chart laid out at layout, drawn into an image of pixels.
    QImage Render(QSize layout, QSize pixels) const;

    struct sCurveState
    {
        QCPGraph* graph = nullptr;
        sChartCurveStyle style;
        QString label;
        bool visible = true;
        int builtUpTo = 0;      // one past the last point the graph holds
        double lastKey = 0;
        sChartRange values;     // of the finite values the graph holds, when it holds any
        bool hasValues = false;
    };

    int m_controlId;
    QCustomPlot* m_plot;
    CChartData m_data;
    std::vector<sCurveState> m_curves;
    sChartColors m_colors;
    CChartTable* m_table = nullptr;
    QCPTextElement* m_title = nullptr;
    std::map<int, QCPItemLine*> m_markers;
    bool m_timeAxis = false;
    int m_clockType = CLOCK_24_HOUR;
    int m_yAxisFormat = Y_AXIS_NUMBERS;
    bool m_legendShown = false;
    std::optional<sChartRange> m_xRange;
    std::optional<sChartRange> m_yRange;
    bool m_zoomed = false;
    QPoint m_lastMouse;
};
