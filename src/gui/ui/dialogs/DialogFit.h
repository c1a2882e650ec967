#pragma once
// How a fixed-size dialog fits a monitor's work area: shrunk and centred, with scroll bars
// where it is larger.
#include <QRect>

struct sDialogFit
{
    bool needH = false;
    bool needV = false;
    QRect window; // the window's new place (unchanged when no bar is needed)
};

sDialogFit ComputeDialogFit(const QRect& window, const QRect& workArea, int cxv, int cyh);
