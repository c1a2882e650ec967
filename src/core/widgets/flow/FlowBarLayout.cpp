/*
 * Turns a plane or path number into the vertical place and colour of its bar, and supplies the
 * label and the percentage shown. Nothing is stored, so the same threePath value has to go to
 * PathBarCount and PathBarPlace, as it decides both the number of bars and their spacing.
 */
#include "core/widgets/flow/FlowBarLayout.h"

#include "core/platform/Format.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"

namespace {

constexpr int PLANE_BAR_TOP = 72;
constexpr int PLANE_BAR_STEP = 30;
constexpr int PLANE_BAR_HEIGHT = 10;
constexpr int THREE_PATH_TOP = 83;
constexpr int THREE_PATH_STEP = 22;
constexpr int SIX_PATH_TOP = 60;
constexpr int SIX_PATH_IN_PLANE = 15;  // from the first path of a plane to the second
constexpr int SIX_PATH_NEXT_PLANE = 22; // from the second path of a plane to the next plane
constexpr int PATH_BAR_HEIGHT = 8;
constexpr int THREE_PATHS = 3;
constexpr int SIX_PATHS = 6;

} // namespace

sFlowBarPlace PlaneBarPlace(int plane)
{
    return {PLANE_BAR_TOP + PLANE_BAR_STEP * plane, PLANE_BAR_HEIGHT,
            FLOW_PLANE_COLOURS[static_cast<std::size_t>(plane % FLOW_PLANES)]};
}

sFlowBarPlace PathBarPlace(int path, bool threePath)
{
    if (threePath)
        return {THREE_PATH_TOP + THREE_PATH_STEP * path, PATH_BAR_HEIGHT,
                FLOW_PLANE_COLOURS[static_cast<std::size_t>(path % FLOW_PLANES)]};
    const int plane = path / 2;
    // The step alternates between 15 and 22, so six paths start at 60, 75, 97, 112, 134 and 149.
    // Path 3 is plane 1, second path: 60 + 37 + 15 = 112.
    const int top = SIX_PATH_TOP + plane * (SIX_PATH_IN_PLANE + SIX_PATH_NEXT_PLANE) + (path % 2) * SIX_PATH_IN_PLANE;
    return {top, PATH_BAR_HEIGHT, FLOW_PLANE_COLOURS[static_cast<std::size_t>(plane % FLOW_PLANES)]};
}

int PathBarCount(bool threePath)
{
    return threePath ? THREE_PATHS : SIX_PATHS;
}

QString FlowBarLabel(int index)
{
    return Sprintf(u"  %d", index + 1);
}

double SosDeviationPercent(double c, double cm)
{
    if (!IsShownValue(c) || !IsShownValue(cm) || cm == 0.0)
        return 0.0;
    // Signed: c = 404 against cm = 400 gives 1.0, c = 396 gives -1.0.
    return (c - cm) * 100.0 / cm;
}
