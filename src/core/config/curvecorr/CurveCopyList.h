#pragma once
// The parameters a curve correction writes into a meter for flow direction 1 or 2: the
// calibration unit when the meter has one, the correction method, then the polynomial's
// five coefficients or the twelve interpolation points.
#include "core/config/curvecorr/CurveCorrection.h"
#include "core/config/parsets/ParProtCore.h"

#include <QString>
#include <vector>

class CUSM;
class Cusewert;
class CCatalogueMeter;

// The texts of one point row of the window's grid: the input unit's flow and the error.
struct sCurveGridRow
{
    QString flow;
    QString error;
};

// The enumeration text that selects interpolation: "Lin. Interpolation", else "Lineare
// Interpolation" for a definition that knows only that; empty when it knows neither.
QString InterpolationMethodText(const Cusewert* method, const CCatalogueMeter* meter);

// Builds the list for the meter (direction 1 or 2); rows are the grid's point rows in order.
// False, with list unchanged, when any parameter is unknown to the meter, its text does not
// convert or the meter cannot hold it as typed (a number beyond its float, not a number):
// then nothing may be written, and refusal names the value and why (empty for a parameter the
// meter does not know). Numbers go out with '.' whatever the language.
bool BuildCurveCopyList(CUSM* meter, const CCurveCorrection& curve, int direction,
                        const std::vector<sCurveGridRow>& rows, CParProtCore::ParList& list, QString& refusal);
