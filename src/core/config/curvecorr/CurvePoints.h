#pragma once
// Calibration points of a meter's error curve, measured on a test rig: a flow rate, given in
// m3/h and in actual cubic feet per hour (always the same flow), and the meter's error at
// that flow in per cent.
#include <vector>

// The two flow units; whichever was entered, the other is computed. (Their product is one
// within 1e-11: the factors are not exact inverses.)
constexpr double M3H_TO_ACFH = 35.314666711511585;
constexpr double ACFH_TO_M3H = 0.0283168466;

struct sMp
{
    double qm3h = 0;
    double qacfh = 0;
    double e = 0;
};

using CMpArr = std::vector<sMp>;

sMp PointFromM3h(double qm3h, double e);
sMp PointFromAcfh(double qacfh, double e);

// True when a comes before b: the smaller flow in m3/h first.
bool CompareFlow(const sMp& a, const sMp& b);
// Ascending flow; equal flows in any order.
void SortByFlow(CMpArr& points);
