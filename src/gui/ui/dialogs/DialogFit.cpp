/*
 * Works out which scroll bars a dialog needs on a work area, then clips its window to that area
 * and centres it.
 */
#include "gui/ui/dialogs/DialogFit.h"

sDialogFit ComputeDialogFit(const QRect& w, const QRect& m, int cxv, int cyh)
{
    sDialogFit fit;
    fit.window = w;
    fit.needH = w.width() > m.width();
    fit.needV = w.height() > m.height();
    // A bar takes room from the other direction: for 1000 x 790 on 900 x 800 with bars of 17, the
    // horizontal bar makes 790 + 17 = 807 > 800, so both are needed.
    if (fit.needH && !fit.needV)
        fit.needV = w.height() + cyh > m.height();
    else if (fit.needV && !fit.needH)
        fit.needH = w.width() + cxv > m.width();
    if (!fit.needH && !fit.needV)
        return fit;
    const QRect moved = QRect(m.topLeft(), w.size()).intersected(m);
    fit.window = QRect(m.left() + (m.width() - moved.width()) / 2, m.top() + (m.height() - moved.height()) / 2,
                       moved.width(), moved.height());
    return fit;
}
