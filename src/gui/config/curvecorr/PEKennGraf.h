#pragma once
// The chart of the curve-correction window over the flow axis: the calibration points, the
// corrected points, the correction polynomial and, for linear interpolation, the
// calibration curve. The window sets it up, hands it the points and the fitted curve, and
// lets it choose the visible series from its options. When the calculation is in m3/h
// while the input is in acfh, a second flow axis at the top shows acfh.
#include "core/config/curvecorr/CurveChartData.h"
#include "core/util/textids/CurvecorrTextIds.h"
#include "gui/widgets/chart/Chart.h"

class CCurveCorrection;

class CPEKennGraf : public CChart
{
    Q_OBJECT
public:
    static constexpr int IDC_CHART = 1296;
    static constexpr double EMPTY_POINT = -99999.0;
    // Context-menu commands, named by their texts.
    static constexpr unsigned ID_SAVE_JPG = IDS_KK_SAVE_JPG, ID_PRINT = IDS_KK_PRINT, ID_UNDO_ZOOM = IDS_KK_UNDO_ZOOM;

    CPEKennGraf(QWidget* parent, const CCurveCorrection& curve);

    // Every property, the default axis ranges, the visible series and the texts; no points.
    void Setup();
    // The window's points, with the axis ranges they need.
    void ShowPoints();
    // The fitted curve and the corrected points.
    void ShowFit();
    void UpdateVisibleSeries();
    void OnLanguageChanged();

    const sCurveAxes& GetAxes() const { return m_axes; }
    bool HasSecondAxis() const { return m_secondAxis; }
    // The context menu's commands as it would offer them now.
    QList<unsigned> MenuCommands() const;
    void OnMenuCommand(unsigned command);

protected:
    bool event(QEvent* e) override;

private:
    void ApplyAxes(const sCurveAxes& axes);
    void ClearSeries(std::initializer_list<int> series);
    void FollowFlowAxis();
    void OnRightClick(QPoint globalPos);

    const CCurveCorrection& m_curve;
    sCurveAxes m_axes;
    bool m_secondAxis = false;
};
