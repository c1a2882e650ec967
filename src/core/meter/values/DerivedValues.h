#pragma once
// The values the program derives from a meter's samples, as plain functions: turbulence,
// level velocities and ratios, swirl average, AGC deviation and check, flow classes.
#include <QString>
#include <array>

struct sUsmLimits;

constexpr int TURBULENCE_WINDOW = 20;   // samples in a full turbulence window
constexpr int PERFORMANCE_AVERAGE = 20; // samples of the performance's moving average

// AGC severities.
enum EAgcSeverity { AGC_OK = 0, AGC_WARNING = 1, AGC_ALARM = 2, AGC_MISSING = 3 };

// Turbulence of one path in per cent from its velocity samples, newest first, over a
// window of n samples; missing when n < 2, the newest sample is 0 or missing.
double Turbulence(const double* newestFirst, int n);

// Level velocities and ratios from the newest path velocities (missing values allowed).
struct sLevelValues
{
    std::array<double, 3> ve;
    std::array<double, 3> ratio;
    double ratio12;
    double ratio32;
    double ratio13;
};
sLevelValues ComputeLevels(const std::array<double, 6>& vk, bool threePath);

// The mean of the present swirl angles; missing when none is present.
double SwirlAverage(const std::array<double, 3>& swirl);

// Deviation of one path's AGC from its group's mean (paths 1, 2, 5, 6 and paths 3, 4).
double AgcDeviation(int path, const double agc[6], int direction);
void AgcDeviationFormula(QString& out, int path, int direction);
// One path and direction against the AGC limits; text gets the finding.
int CheckAgcValues(int path, bool up, const double agc[6], const sUsmLimits& limits, QString* text, int direction);

// The flow class of a velocity in m/s: 0..10 backwards, 11..21 forwards, -1 none.
int GetFlowClass(double velocity);
