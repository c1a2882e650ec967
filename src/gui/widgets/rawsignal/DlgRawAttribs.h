#pragma once
// The colour and line width of every shown curve: one row per curve ("Pfad n.d"), a
// colour cell that a double click changes in the colour dialog, and a width of 1 to 6.
#include "core/widgets/rawsignal/RawSignalSet.h"

#include <QDialog>
#include <vector>

class QTableWidget;

class CDlgRawAttribs : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NAME_COLUMN_WIDTH = 200;
    static constexpr int MAX_WIDTH = 6;

    CDlgRawAttribs(const CRawSignalSet& set, QWidget* parent = nullptr);

    // Every row's colour and width back to its curve.
    void Apply(CRawSignalSet& set) const;
    QTableWidget* Grid() const { return m_grid; }
    void SetRowColour(int row, COLORREF colour);
    void SetRowWidth(int row, int width);

private:
    void OnDoubleClick(int row, int column);

    QTableWidget* m_grid;
    std::vector<sRawLegendRow> m_rows;
};
