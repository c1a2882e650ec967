#pragma once
// The computational state of a curve-correction window: its calibration points, the method
// and units, the term flags and the result of the last fit, with what the window, its chart
// and its report items compute from them.
#include "core/config/curvecorr/CurveFit.h"
#include "core/config/curvecorr/CurvePoints.h"

#include <QString>
#include <QStringList>

// What a fit was made of, as the window showed it: the point rows' cells (flow in m3/h, in
// acfh, error), the terms (none for interpolation), the method and the units. A write or a
// report goes ahead only while the window still shows the same.
struct sCurveFitInput
{
    QStringList cells;
    CurveTerms terms{};
    bool interpolation = false;
    bool inputAcfh = false;
    bool calcInAcfh = false;

    bool operator==(const sCurveFitInput&) const = default;
};

class CCurveCorrection
{
public:
    // The meter's own correction by interpolation takes up to this many points per direction.
    static constexpr int MAX_INTERPOLATION_POINTS = 12;
    // The last point's weight in the weighted mean error (not 1.0).
    static constexpr double LAST_POINT_WEIGHT = 0.4;

    CMpArr points;
    CurveTerms terms{};
    CurveCoefficients coefficients{};
    double chiSquare = 0;
    double wme = 0;
    int status = FIT_INPUT_ERROR;
    bool curveShown = false;
    bool interpolation = false;     // the method: linear interpolation, else the polynomial
    bool inputAcfh = false;         // the input unit
    bool meterHasCalibUnit = false; // the meter's catalogue knows "CalibUnitFlow"
    bool onlyCorrected = false;
    bool extendedAxis = true;
    sCurveFitInput fitInput; // what the last fit was made of

    // Every computation takes flows in acfh when the input is acfh and either the meter's
    // own interpolation is used or the meter knows its calibration unit; else in m3/h.
    bool CalcInAcfh() const { return inputAcfh && (interpolation || meterHasCalibUnit); }
    double Flow(const sMp& point) const { return CalcInAcfh() ? point.qacfh : point.qm3h; }

    // Forgets the last fit: coefficients, figures and status back to nothing, no curve shown.
    void ResetFit();
    // The input of a fit of these cells and term boxes under the current method and units.
    sCurveFitInput InputOf(const QStringList& cells, const CurveTerms& boxes) const;
    // True when a curve is shown and it was fitted to exactly this input.
    bool IsFitOf(const sCurveFitInput& shown) const { return curveShown && fitInput == shown; }
    // Fits the term flags to the points (sorted first) and computes chi-square and the WME.
    void Fit();

    // f(Q) of the last fit, and the error it describes (-f(Q)).
    double Correction(double q) const { return CorrectionAt(terms, coefficients, q); }
    double ModelledError(double q) const { return -Correction(q); }
    // E + f(Q) for the polynomial; 0 for interpolation, which runs through every point.
    double CorrectedError(const sMp& point) const;
    // In per cent, of the corrected errors when apply is set, else of the raw ones. Sorts the
    // points. 0 without points, for interpolation, or when the largest flow is 0.
    double ComputeWme(bool apply);

    // The texts the report templates take from the window, per item and table row; a number
    // that rounds to zero has no minus.
    QString GetReportItem(const QString& item, int row) const;
};

// The item names of GetReportItem, in their order.
QStringList GetCurveReportItems();
