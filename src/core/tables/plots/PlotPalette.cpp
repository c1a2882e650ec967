/*
 * Hands out curve colours from a fixed table and remembers which positions are taken. The table
 * and the marks are parallel arrays: mark n belongs to colour n. A user of the palette first
 * clears the marks, then marks the colours already shown, and only then allocates new ones;
 * otherwise marks left by an earlier definition would block colours that are free.
 */
#include "core/tables/plots/PlotPalette.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Two colours stand twice (0x007FFF, 0x33405C): each position is handed out once.
constexpr std::array<COLORREF, PLOT_PALETTE_SIZE> PALETTE = {
    0x00BD84, 0xD2C246, 0x764B16, 0x0000FF, 0x9F52AA, 0x00CCFF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x000000,
    0x93DB70, 0x17335C, 0x9F5F9F, 0x42A6B5, 0x19D9D9, 0x2A2AA6, 0x53788C, 0x3D7DA6, 0x9F9F5F, 0x1987D9, 0x3373B8,
    0x007FFF, 0x6F4242, 0x33405C, 0x2F4F2F, 0x6E764A, 0x2F4F4F, 0xCD3299, 0x781F87, 0x8E236B, 0x4F4F2F, 0x4F6997,
    0xDB9370, 0x425E85, 0x545454, 0x636385, 0x7592D1, 0x23238E, 0x238E23, 0x327FCD, 0x70DBDB, 0xC0C0C0, 0x767F52,
    0x70DB93, 0x215E21, 0x2F2F4E, 0x5F9F9F, 0xD9D9C0, 0xA8A8A8, 0xBD8F8F, 0xA6C2E9, 0x32CD32, 0x3378E4, 0x6B238E,
    0x99CD32, 0xCD3232, 0x238E6B, 0xAEEAEA, 0xDB7093, 0x426F42, 0xFF007F, 0x00FF7F, 0xDBDB70, 0x9370DB, 0x6480A6,
    0x4F2F2F, 0x8E2323, 0xFF4D4D, 0xC76EFF, 0x9C0000, 0x9EC7EB, 0x3BB5CF, 0x007FFF, 0x0024FF, 0xDB70DB, 0x8FBC8F,
    0x8F8FBC, 0xEAADEA, 0xF3D9D9, 0xAB5959, 0x42426F, 0x17178C, 0x688E23, 0x26426B, 0x236B8E, 0xFAE8E6, 0xCC9932,
    0xFF7F00, 0xAE1CFF, 0x7FFF00, 0x8E6B23, 0xDEB038, 0x7093DB, 0xD8BFD8, 0xEAEAAD, 0x33405C, 0xCDCDCD, 0x4F2F4F,
    0x9932CC, 0xBFD8D8, 0x32CC99};

std::array<bool, PLOT_PALETTE_SIZE>& Marks()
{
    // One array for the whole program, starting with every position free. Nothing here locks it.
    static std::array<bool, PLOT_PALETTE_SIZE> marks{};
    return marks;
}

} // namespace

COLORREF PlotPaletteColor(int position)
{
    // A position outside the table gives black instead of reading past its end.
    return position >= 0 && position < PLOT_PALETTE_SIZE ? PALETTE[static_cast<std::size_t>(position)] : 0;
}

void ClearPlotColorMarks()
{
    Marks().fill(false);
}

void MarkPlotColor(COLORREF colour)
{
    // The search stops at the first match, so marking 0x007FFF takes position 22 and leaves its
    // second position free.
    const auto found = std::find(PALETTE.begin(), PALETTE.end(), colour);
    if (found != PALETTE.end())
        Marks()[static_cast<std::size_t>(found - PALETTE.begin())] = true;
}

bool IsPlotColorMarked(int position)
{
    return position >= 0 && position < PLOT_PALETTE_SIZE && Marks()[static_cast<std::size_t>(position)];
}

COLORREF AllocPlotColor()
{
    auto& marks = Marks();
    const auto free = std::find(marks.begin(), marks.end(), false);
    // Black is also a regular palette colour, so a result of 0 alone does not tell the caller that
    // the palette is full.
    if (free == marks.end())
        return 0;
    *free = true;
    return PALETTE[static_cast<std::size_t>(free - marks.begin())];
}
