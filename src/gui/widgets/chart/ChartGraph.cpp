#include "gui/widgets/chart/ChartGraph.h"

#include "gui/widgets/chart/ChartColumnRuns.h"
#include "gui/widgets/chart/ChartPixelMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The line's extent over half a pixel column, in pixel rows of its centre.
struct sExtent
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool Empty() const { return low > high; }
    void Add(double y)
    {
        low = std::min(low, y);
        high = std::max(high, y);
    }
    void Add(const sExtent& other)
    {
        low = std::min(low, other.low);
        high = std::max(high, other.high);
    }
};

// Runs this tall on average are swept into wide rectangles before they are filled.
constexpr std::size_t SWEPT_RUN_ROWS = 32;

// Fills the runs. Tall runs are swept into wide rectangles first: the raster engine fills a
// rectangle row by row, at once for all its columns. Short ones are cheaper drawn as they
// are, as lines one pixel wide, which the engine draws straight, a pixel a row.
void FillColumnRuns(QPainter& painter, const std::vector<sColumnRun>& runs, const QColor& colour)
{
    std::size_t rows = 0;
    for (const sColumnRun& run : runs)
        rows += static_cast<std::size_t>(run.bottom - run.top + 1);
    painter.save();
    if (!runs.empty() && rows >= SWEPT_RUN_ROWS * runs.size()) {
        const std::vector<QRect> rects = SweptRects(runs);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    } else {
        QList<QLine> lines;
        lines.reserve(static_cast<qsizetype>(runs.size()));
        for (const sColumnRun& run : runs)
            lines << QLine(run.column, run.top, run.column, run.bottom);
        QPen pen(colour, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLines(lines);
    }
    painter.restore();
}

} // namespace

bool CChartGraph::DrawsByColumns(const QCPPainter& painter) const
{
    if (!mKeyAxis || !mValueAxis || mKeyAxis->orientation() != Qt::Horizontal || mLineStyle != lsLine ||
        !mScatterStyle.isNone() || mPen.style() != Qt::SolidLine || antialiased() ||
        painter.modes().testFlag(QCPPainter::pmVectorized) || mDataContainer->isEmpty())
        return false;
    QCPGraphDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end, QCPDataRange(0, static_cast<int>(mDataContainer->size())));
    const double columns = std::abs(mKeyAxis->coordToPixel(mKeyAxis->range().upper) -
                                    mKeyAxis->coordToPixel(mKeyAxis->range().lower));
    return end - begin >= columns;
}

void CChartGraph::draw(QCPPainter* painter)
{
    if (!DrawsByColumns(*painter)) {
        QCPGraph::draw(painter);
        return;
    }
    DrawByColumns(*painter);
}

void CChartGraph::DrawByColumns(QCPPainter& painter) const
{
    QCPGraphDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end, QCPDataRange(0, static_cast<int>(mDataContainer->size())));
    const CChartPixelMap keys(*mKeyAxis), values(*mValueAxis);
    const int width = std::max(1, qRound(mPen.widthF()));
    // The line's extent per half pixel column, segments between points included, from two
    // halves left of the graph to a pen's width beyond the last column drawn. What lies
    // beyond either end counts to the outermost half there, which no column drawn reads on
    // the right. On a linear value axis the extent is gathered in values, and only its two
    // ends are mapped to rows: the lowest and highest value give the highest and lowest row.
    const double left = std::min(keys.Pixel(mKeyAxis->range().lower), keys.Pixel(mKeyAxis->range().upper));
    const double right = std::max(keys.Pixel(mKeyAxis->range().lower), keys.Pixel(mKeyAxis->range().upper));
    const int first = static_cast<int>(std::floor(2 * left)) - 2;
    const int lastHalf = static_cast<int>(std::floor(2 * right)) + 2 * width + 2;
    const bool inValues = values.IsMonotonic();
    std::vector<sExtent> halves(static_cast<std::size_t>(lastHalf - first + 1));
    // The half of the point before gathers until a point leaves it; a segment between two
    // points covers, with both its ends, every half from the one to the other.
    bool joined = false;
    int current = -1;
    double low = 0, high = 0; // what the current half gathered
    double previous = 0;
    for (auto it = begin; it != end; ++it) {
        if (std::isnan(it->value)) {
            // A gap: the line starts anew after it.
            joined = false;
            continue;
        }
        const int h = keys.Half(it->key, first, lastHalf) - first;
        const double v = inValues ? it->value : values.Pixel(it->value);
        if (joined && h == current) {
            low = std::min(low, v);
            high = std::max(high, v);
            previous = v;
            continue;
        }
        const double segmentLow = joined ? std::min(previous, v) : v;
        const double segmentHigh = joined ? std::max(previous, v) : v;
        if (current >= 0) {
            // The half left behind; the segment to the new point starts in it.
            sExtent& gathered = halves[static_cast<std::size_t>(current)];
            gathered.low = std::min(gathered.low, joined ? std::min(low, segmentLow) : low);
            gathered.high = std::max(gathered.high, joined ? std::max(high, segmentHigh) : high);
        }
        if (joined) {
            for (int between = std::min(current, h) + 1; between < std::max(current, h); ++between) {
                sExtent& e = halves[static_cast<std::size_t>(between)];
                e.low = std::min(e.low, segmentLow);
                e.high = std::max(e.high, segmentHigh);
            }
        }
        current = h;
        low = segmentLow;
        high = segmentHigh;
        joined = true;
        previous = v;
    }
    if (current >= 0) {
        sExtent& gathered = halves[static_cast<std::size_t>(current)];
        gathered.low = std::min(gathered.low, low);
        gathered.high = std::max(gathered.high, high);
    }
    if (inValues) {
        for (sExtent& e : halves) {
            if (e.Empty())
                continue;
            const double a = values.Pixel(e.low), b = values.Pixel(e.high);
            e = {std::min(a, b), std::max(a, b)};
        }
    }
    // A pixel column shows the line where it passes within half a pen width of the column's
    // centre, and the rows whose centres lie within half a pen width of it. The columns are
    // those of the graph and one on either side; the clip takes the rest anyway.
    std::vector<sColumnRun> runs;
    runs.reserve(halves.size() / 2 + 1);
    const int lastColumn = static_cast<int>(std::floor(right)) + 1;
    for (int column = (first + 1) / 2; column <= lastColumn; ++column) {
        sExtent seen;
        for (int h = std::max(first, 2 * column + 1 - width); h <= 2 * column + width; ++h)
            seen.Add(halves[static_cast<std::size_t>(h - first)]);
        if (seen.Empty())
            continue;
        // Across a steep line the pen's width lies sideways, across a flat one up and down.
        const double slope = (seen.high - seen.low) / width;
        const double reach = width / 2.0 / std::sqrt(1 + slope * slope);
        const int top = static_cast<int>(std::ceil(seen.low - reach - 0.5));
        const int bottom = static_cast<int>(std::floor(seen.high + reach - 0.5));
        runs.push_back({column, top, std::max(top, bottom)});
    }
    FillColumnRuns(painter, runs, mPen.color());
}
