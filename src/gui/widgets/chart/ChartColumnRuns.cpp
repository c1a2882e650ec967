/*
 * Sweeps down the rows over the tops and ends of the runs. Between events the covered columns are
 * held as spans of adjacent columns, and a span is closed into a rectangle and reopened whenever a
 * column joins or leaves it. The work grows with the number of runs and columns, not with their
 * height.
 */
#include "gui/widgets/chart/ChartColumnRuns.h"

#include <algorithm>
#include <bit>
#include <cstdint>

std::vector<QRect> SweptRects(const std::vector<sColumnRun>& runs)
{
    if (runs.empty())
        return {};
    struct sEvent
    {
        int row;
        int column;
        bool starts;
    };
    std::vector<sEvent> events;
    events.reserve(2 * runs.size());
    for (const sColumnRun& run : runs) {
        events.push_back({run.top, run.column, true});
        // The end event lies on the first row below the run, so bottom must not be less than top,
        // or the end could be handled before its start.
        events.push_back({run.bottom + 1, run.column, false});
    }
    // Events of one row may come in any order: a span closed on the row it was opened has no
    // height and leaves no rectangle.
    std::sort(events.begin(), events.end(), [](const sEvent& a, const sEvent& b) { return a.row < b.row; });

    // The columns covered at the row swept, as spans, each kept at its first column (counted
    // from the first run's): a bit marks where a span begins, so the span holding a column
    // is found a word of columns at a time.
    const int origin = runs.front().column;
    const auto columns = static_cast<std::size_t>(runs.back().column - origin + 1);
    std::vector<std::uint64_t> begins(columns / 64 + 1);
    std::vector<int> lastOf(columns), fromRowOf(columns);
    const auto beginsAt = [&](int c) { return (begins[static_cast<std::size_t>(c) / 64] >> (c % 64) & 1) != 0; };
    // Gives the nearest span beginning at or before c, even if that span ends before c, so a
    // caller unsure that c is covered must check lastOf. The mask drops later columns: for c = 70
    // it keeps bits 0 to 6 of word 1. A full word is masked apart, as shifting by 64 is undefined.
    const auto spanHolding = [&](int c) {
        for (int word = c / 64, below = c % 64 + 1; word >= 0; --word, below = 64) {
            const std::uint64_t bits = begins[static_cast<std::size_t>(word)] & (below == 64 ? ~0ULL : (1ULL << below) - 1);
            if (bits != 0)
                return word * 64 + 63 - std::countl_zero(bits);
        }
        return -1;
    };
    const auto open = [&](int first, int last, int row) {
        begins[static_cast<std::size_t>(first) / 64] |= 1ULL << (first % 64);
        lastOf[static_cast<std::size_t>(first)] = last;
        fromRowOf[static_cast<std::size_t>(first)] = row;
    };
    std::vector<QRect> rects;
    const auto close = [&](int first, int row) {
        const int fromRow = fromRowOf[static_cast<std::size_t>(first)];
        if (row > fromRow)
            rects.emplace_back(QPoint(origin + first, fromRow),
                               QPoint(origin + lastOf[static_cast<std::size_t>(first)], row - 1));
        begins[static_cast<std::size_t>(first) / 64] &= ~(1ULL << (first % 64));
    };
    // Column 0 on rows 0 to 4 and column 1 on rows 2 to 4 give column 0 for rows 0 to 1, then both
    // columns for rows 2 to 4.
    for (const sEvent& e : events) {
        const int c = e.column - origin;
        if (e.starts) {
            int first = c, last = c;
            const int left = c > 0 ? spanHolding(c - 1) : -1;
            if (left >= 0 && lastOf[static_cast<std::size_t>(left)] == c - 1) {
                first = left;
                close(left, e.row);
            }
            if (c + 1 < static_cast<int>(columns) && beginsAt(c + 1)) {
                last = lastOf[static_cast<std::size_t>(c) + 1];
                close(c + 1, e.row);
            }
            open(first, last, e.row);
        } else {
            const int first = spanHolding(c);
            // Read before the left part is reopened, which overwrites lastOf at the same index.
            const int last = lastOf[static_cast<std::size_t>(first)];
            close(first, e.row);
            if (first < c)
                open(first, c - 1, e.row);
            if (c < last)
                open(c + 1, last, e.row);
        }
    }
    return rects;
}

