#pragma once
// The scroll-bar arithmetic shared by scrollable widgets and oversized dialogs.

enum class EScrollRequest { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, End };

// The new position for a request: line and page steps are fixed fractions of the content
// (size / 20 and size / 4); `last` is the last position the bar allows.
int ScrollPosition(EScrollRequest request, int pos, int size, int last, int thumbPos);

struct sScrollBars
{
    bool needH = false;
    bool needV = false;
    int pageW = 0;
    int pageH = 0;
};

// Which bars a content needs in a client area of w x h that currently shows the bars
// hasH / hasV; cxv and cyh are the bars' thickness.
sScrollBars ComputeScrollBars(int w, int h, bool hasH, bool hasV, int contentW, int contentH, int cxv, int cyh);
