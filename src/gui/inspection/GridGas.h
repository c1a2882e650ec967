#pragma once
// The gas composition of the gas-input page: 26 rows of 4 columns. Two head rows; one row
// per component with its label, abbreviation, entered value (mol %, the only column that
// can be typed) and normalised value; the total row. While a C6+ split mode is chosen,
// C6+ is typed and C6 to C10 follow from it; otherwise C6 to C10 are typed.
#include "core/inspection/gas/GasComposition.h"
#include "gui/ui/grid/SparkGrid.h"

class CInspectionSettings;

class CGridGas : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int ROWS = 26, COLUMNS = 4, ROW_HEIGHT = 17, CLIENT_HEIGHT = 442;
    static constexpr int FIRST_COMPONENT_ROW = 2, TOTAL_ROW = 25;
    static constexpr int COLUMN_LABEL = 0, COLUMN_ABBREVIATION = 1, COLUMN_ENTERED = 2, COLUMN_NORMALIZED = 3;

    // The split mode, its shares and the normalisation come from the settings.
    CGridGas(QWidget* parent, const CInspectionSettings& settings);

    // Takes the composition when one is given, makes the cells editable by the split
    // mode, and shows the entered and the normalised values.
    void SetComposition(const sGasComposition* composition);
    // Normalises the entered composition by the settings' method and shows the result.
    void Normalize();
    const sGasComposition& Entered() const { return m_entered; }
    sGasComposition& Entered() { return m_entered; }
    const sGasComposition& Normalized() const { return m_normalized; }

    static int RowOf(int component) { return FIRST_COMPONENT_ROW + component; }

signals:
    // The user changed an entered value.
    void compositionEdited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnEndEdit(int row, int column);
    void SetEditableCells();
    void ShowEntered();
    void ShowNormalized();
    int HeadedColumnWidth(int column, int minimum);
    int ValueColumnWidth();

    const CInspectionSettings& m_settings;
    sGasComposition m_entered;
    sGasComposition m_normalized;
};
