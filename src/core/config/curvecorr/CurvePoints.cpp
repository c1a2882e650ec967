/*
 * Builds calibration points from a flow in either unit, keeping the entered flow as it is and
 * computing the other, and sorts them.
 */
#include "core/config/curvecorr/CurvePoints.h"

#include <algorithm>

sMp PointFromM3h(double qm3h, double e)
{
    return {qm3h, qm3h * M3H_TO_ACFH, e};
}

sMp PointFromAcfh(double qacfh, double e)
{
    return {qacfh * ACFH_TO_M3H, qacfh, e};
}

bool CompareFlow(const sMp& a, const sMp& b)
{
    return a.qm3h < b.qm3h;
}

void SortByFlow(CMpArr& points)
{
    std::sort(points.begin(), points.end(), CompareFlow);
}
