#include "gui/widgets/chart/ChartGraph.h"

#include "gui/widgets/chart/ChartColumnRuns.h"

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
    // The line's centre per half pixel column, segments between points included.
    const double left = std::min(mKeyAxis->coordToPixel(mKeyAxis->range().lower),
                                 mKeyAxis->coordToPixel(mKeyAxis->range().upper));
    const int first = static_cast<int>(std::floor(2 * left)) - 2;
    std::vector<sExtent> halves;
    const auto half = [&](int index) -> sExtent& {
        const auto i = static_cast<std::size_t>(std::max(0, index - first));
        if (i >= halves.size())
            halves.resize(i + 1);
        return halves[i];
    };
    bool joined = false;
    int previousHalf = 0;
    double previousY = 0;
    for (auto it = begin; it != end; ++it) {
        if (std::isnan(it->value)) {
            // A gap: the line starts anew after it.
            joined = false;
            continue;
        }
        const double x = mKeyAxis->coordToPixel(it->key);
        const double y = mValueAxis->coordToPixel(it->value);
        const int h = static_cast<int>(std::floor(2 * x));
        half(h).Add(y);
        if (joined) {
            // The segment from the point before runs through the halves between.
            for (int between = std::min(previousHalf, h); between <= std::max(previousHalf, h); ++between) {
                half(between).Add(previousY);
                half(between).Add(y);
            }
        }
        joined = true;
        previousHalf = h;
        previousY = y;
    }
    // A pixel column shows the line where it passes within half a pen width of the column's
    // centre, and the rows whose centres lie within half a pen width of it.
    const int width = std::max(1, qRound(mPen.widthF()));
    const int lastHalf = first + static_cast<int>(halves.size()) - 1;
    std::vector<sColumnRun> runs;
    for (int column = (first + 1) / 2; 2 * column + 1 - width <= lastHalf; ++column) {
        sExtent seen;
        for (int h = 2 * column + 1 - width; h <= 2 * column + width; ++h)
            if (h >= first && h <= lastHalf)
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
