#pragma once
// Edits a plot definition: its name, its curves (value, meter, limits, colour, line type),
// their order and the autoscale switch. Values come from the catalogue as a tree with a
// search field, for the meter chosen at the left (a definition of chosen meters) or from a
// chosen catalogue version. OK hands back a new definition built from the rows, or none
// when no curve is left; the edited definition stays as it is.
#include "core/tables/plots/PlotList.h"
#include "gui/tables/lists/DlgValueEditor.h"

#include <memory>
#include <vector>

class CGridEditPlot;
class QCheckBox;
class QLabel;

class CDlgEditPlot : public CDlgValueEditor
{
    Q_OBJECT
public:
    // 761 with the meter chooser (definitions of chosen meters), 760 with a version chooser.
    static constexpr int IDD_VERSION = 760, IDD_CHOSEN_METERS = 761;
    static constexpr int IDC_CURVES_LABEL = 1419, IDC_GRID = 1513, IDC_AUTOSCALE = 1045, IDC_Y_UNIT = 1048;
    static constexpr int kNameColumnWidth = 200, kLimitColumnWidth = 40;

    CDlgEditPlot(QWidget* parent, int templateId, bool chosenMeters, const sPlotList* plot);
    ~CDlgEditPlot() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void reject() override;

    // After OK: the new definition, or null when no curve is left.
    std::unique_ptr<sPlotList> TakeResult() { return std::move(m_result); }

    // The steps the buttons, the tree and the grid run.
    void AddSelectedValue() override;
    void MoveSelected(ERowMove move) override;
    void RemoveSelected() override;
    void OnAutoscale();
    void OnGridDblClk(int row, int column);
    void UpdateScaleCells();

    CGridEditPlot* Grid() const { return m_grid; }
    QCheckBox* AutoscaleCheck() const { return m_autoscale; }
    QLabel* UnitLabel() const { return m_unitLabel; }

protected:
    bool HasSelectedRows() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool LimitsEditable(int row) const;
    // The limit and colour columns keep what their headings need; the meter and name columns
    // their own widths, and the line type takes the grid's width beyond. A grid too narrow
    // for that (a small screen, the meter column) narrows the meter and name columns in
    // proportion, down to their headings, before the line type loses its heading.
    void FitColumns();
    // The width a column's heading needs in the header's font.
    int HeadingWidth(int column) const;

    const sPlotList* m_plot;
    bool m_sameUnit = false;
    CGridEditPlot* m_grid;
    QCheckBox* m_autoscale;
    QLabel* m_unitLabel;
    std::vector<std::unique_ptr<CPlotEntry>> m_curves; // the rows' curves
    std::unique_ptr<sPlotList> m_result;
};
