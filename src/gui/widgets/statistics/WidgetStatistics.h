#pragma once
// "Pfad & Transducer Statistik": every path and direction of the frame's meter with its
// AGC, SNR, speed of sound and performance, the cells coloured by the meter's limits.
#include "core/platform/Colour.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include <QString>

class CWidgetStatistics : public CDiagnosisWidget
{
    Q_OBJECT
public:
    explicit CWidgetStatistics(QWidget* parent = nullptr);

    // What a cell shows: its text and its fill (none for the normal state or a missing value).
    struct sCell
    {
        QString text;
        bool filled = false;
        COLORREF fill = 0;
    };
    // A cell of a data row (row counted from the first header row).
    sCell DataCell(int row, int column) const;
    int RowCount() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
