#pragma once
// The two grids of the vector parametrisation: nine columns (the fields of a plug-in row)
// under one heading row, the value column editable, every other cell read-only and grey,
// and the status as an icon: "OK" the tick, "WARNING" the triangle, any other text the
// cross, none for an empty status. The grid sends WM_APP_VECTORPARAM_EDITED (wParam the
// row, lParam the grid) to its window when a value was edited.
#include "core/config/vectorparam/VectorRows.h"
#include "gui/ui/grid/SparkGrid.h"

#include <QString>
#include <vector>

class CUSM;
class Cusewert;

class CGridVectorParam : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int COLUMN_VALUE = VP_FIELD_VALUE, COLUMN_STATUS = VP_FIELD_STATUS,
                         COLUMN_COMMENT = VP_FIELD_COMMENT;

    explicit CGridVectorParam(QWidget* parent = nullptr);

    // The layout: columns, heading, colours, fonts.
    void SetupGrid();
    // Nine columns of equal width filling the grid.
    void SizeColumns();
    // The heading texts in the user-interface language.
    void SetHeadings();
    // Removes every data row.
    void Clear();
    // True when a data row shows the cross.
    bool HasErrorRow() const;

    // The status icon of a status text, -1 for none.
    static int StatusIcon(const QString& status);
    // Shows the status of a data row (1..) as its icon, and as text where the grid shows it.
    void SetRowStatus(int row, const QString& status);

protected:
    // Adds the data rows, each read-only but its value, with their status.
    void AddRows(const CVectorRows& rows);
    void SetValueEditable(int row, bool editable);
    // Whether the status column shows the text beside the icon.
    virtual bool ShowsStatusText() const = 0;
    // Rows that the cross does not make errors.
    virtual bool IsExempt(int) const { return false; }
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnCellEditEnd(int row, int column);
    // The columns stretched or shrunk to the grid's width.
    void FitColumnsToWidth();

    bool m_sizing = false;
};

class CGridVectorParam_StatisticalValues : public CGridVectorParam
{
    Q_OBJECT
public:
    using CGridVectorParam::CGridVectorParam;
    void SetRows(const CVectorRows& rows);

protected:
    bool ShowsStatusText() const override { return true; }
};

// Column 0 shows the value's name for the meter when its macro is known, else the macro.
// A row whose macro the meter's catalogue version does not hold shows "Gescheitert" with the
// cross and "Makro <macro> nicht gefunden"; it is never written and does not stop the others.
class CGridVectorParam_WriteValues : public CGridVectorParam
{
    Q_OBJECT
public:
    using CGridVectorParam::CGridVectorParam;
    void SetRows(CUSM* meter, const CVectorRows& rows);
    // The definition of the data row's macro (1..) in the meter's catalogue version as it is
    // now, null when that version does not hold it: what checks a value judges it by the
    // definition the write takes.
    const Cusewert* GetDefinition(int row) const;
    // The rows shown anew for the meter (the same or another) and its catalogue version now:
    // names, and which macros it holds (a row whose macro came back may be edited again and
    // gets its status and comment back).
    void ShowDefinitions(CUSM* meter);

protected:
    bool ShowsStatusText() const override { return false; }
    bool IsExempt(int row) const override { return !GetDefinition(row); }

private:
    // What a data row needs apart from its cells: its macro, and the plug-in's status and
    // comment to show again when the macro comes back.
    struct sRowSource
    {
        QString macro, status, comment;
    };
    CUSM* m_meter = nullptr;
    std::vector<sRowSource> m_sources;
};

// The definition of a macro for the meter; null without a meter or when its catalogue
// version does not hold the macro.
const Cusewert* FindWriteDefinition(const CUSM* meter, const QString& macro);
// Rows whose field 1 is the text of the grid's value column, one per data row.
CVectorRows RowsFromGrid(const CGridVectorParam& grid);
