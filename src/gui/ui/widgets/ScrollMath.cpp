#include "gui/ui/widgets/ScrollMath.h"

int ScrollPosition(EScrollRequest request, int pos, int size, int last, int thumbPos)
{
    const int line = size / 20;
    const int page = size / 4;
    switch (request) {
    case EScrollRequest::LineUp: return pos - line < 1 ? 0 : pos - line;
    case EScrollRequest::LineDown: return pos < last ? (pos + line < last ? pos + line : last) : last;
    case EScrollRequest::PageUp: return pos - page < 1 ? 0 : pos - page;
    case EScrollRequest::PageDown: return pos < last ? (pos + page < last ? pos + page : last) : last;
    case EScrollRequest::Thumb: return thumbPos;
    case EScrollRequest::Top: return 0;
    case EScrollRequest::Bottom: return last;
    case EScrollRequest::End: return pos;
    }
    return pos;
}

sScrollBars ComputeScrollBars(int w, int h, bool hasH, bool hasV, int contentW, int contentH, int cxv, int cyh)
{
    const int fullW = w + (hasV ? cxv : 0);
    const int fullH = h + (hasH ? cyh : 0);
    sScrollBars r;
    r.needH = contentW > fullW;
    r.needV = contentH > fullH;
    if (r.needV && !r.needH)
        r.needH = contentW > fullW - cxv;
    else if (r.needH && !r.needV)
        r.needV = contentH > fullH - cyh;
    r.pageW = fullW - (r.needV ? cxv : 0);
    r.pageH = fullH - (r.needH ? cyh : 0);
    return r;
}
