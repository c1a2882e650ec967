#pragma once
// The colours new plot curves take, in order, with one in-use mark per position shared by
// the whole program: the plot editor and the plot chart mark the colours of the definition
// they show and take new ones from the first free position.
#include "core/platform/Colour.h"

constexpr int PLOT_PALETTE_SIZE = 102;

COLORREF PlotPaletteColor(int position);
void ClearPlotColorMarks();
// Marks the first position holding the colour; a colour outside the palette marks nothing.
void MarkPlotColor(COLORREF colour);
bool IsPlotColorMarked(int position);
// The colour of the first free position, which is then marked; black, marking nothing, when
// every position is taken.
COLORREF AllocPlotColor();
