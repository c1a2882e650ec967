// The sweep that turns a dense curve's column runs into wide rectangles: the rectangles must
// cover exactly the runs' pixels, none twice, and stay few.
#include "gui/widgets/chart/ChartColumnRuns.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels RunPixels(const std::vector<sColumnRun>& runs)
{
    Pixels pixels;
    for (const sColumnRun& run : runs)
        for (int row = run.top; row <= run.bottom; ++row)
            pixels.insert({run.column, row});
    return pixels;
}

std::vector<sColumnRun> Random(unsigned seed, int columns, int height, bool gaps)
{
    std::mt19937 random(seed);
    std::vector<sColumnRun> runs;
    for (int column = 0; column < columns; ++column) {
        if (gaps && random() % 7 == 0)
            continue;
        const int a = static_cast<int>(random() % static_cast<unsigned>(height));
        const int b = static_cast<int>(random() % static_cast<unsigned>(height));
        runs.push_back({column, std::min(a, b), std::max(a, b)});
    }
    return runs;
}

TEST(ChartColumnRuns, RectanglesCoverExactlyTheRunsPixelsOnce)
{
    std::vector<sColumnRun> swing;
    for (int column = 0; column < 200; ++column)
        swing.push_back({column, 5 + column % 3, 290 - column % 5});
    const struct
    {
        const char* name;
        std::vector<sColumnRun> runs;
    } cases[] = {
        {"one run", {{7, 3, 9}}},
        {"one pixel", {{-4, -2, -2}}},
        {"neighbours apart", {{10, 10, 20}, {11, 30, 40}, {12, 10, 20}}},
        {"neighbours touching", {{0, 0, 4}, {1, 5, 9}, {2, 0, 9}, {3, 2, 2}}},
        {"columns skipped", {{100, 0, 50}, {102, 0, 50}, {103, 20, 30}, {170, 1, 1}}},
        {"full swings", swing},
        {"random", Random(1, 1100, 600, false)},
        {"random with gaps", Random(2, 700, 300, true)},
        {"random, one word of columns", Random(3, 64, 40, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRect> rects = SweptRects(c.runs);
        Pixels covered;
        for (const QRect& r : rects)
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    ASSERT_TRUE(covered.insert({x, y}).second) << "pixel " << x << "," << y << " twice";
        EXPECT_EQ(covered, RunPixels(c.runs));
        EXPECT_LE(rects.size(), 3 * c.runs.size());
    }
    EXPECT_TRUE(SweptRects({}).empty());
}

TEST(ChartColumnRuns, TallNeighbouringRunsBecomeFewWideRectangles)
{
    // Runs of 300 rows, each a row lower than the one before: far fewer rectangles than runs
    // would be drawn row by row, here a thin rectangle per step and one block across all.
    std::vector<sColumnRun> runs;
    for (int column = 0; column < 1000; ++column)
        runs.push_back({column, column / 10, 300 + column / 10});
    const std::vector<QRect> rects = SweptRects(runs);
    int widest = 0;
    for (const QRect& r : rects)
        widest = std::max(widest, r.width());
    EXPECT_EQ(widest, 1000);
    EXPECT_LE(rects.size(), 2 * runs.size() / 10 + 2);
}

} // namespace
