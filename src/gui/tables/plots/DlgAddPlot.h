#pragma once
// Asks which meters a new plot definition is for: the selected meter, all meters, or
// meters chosen one by one (kept with the site).
#include "gui/tables/lists/DlgAddScope.h"

class CDlgAddPlot : public CDlgAddScope
{
    Q_OBJECT
public:
    static constexpr int IDD = 719;
    static constexpr int IDC_SELECTED = 1416, IDC_ALL = 1333, IDC_CHOSEN = 1418;

    // GetScope: 0 the selected meter, 1 all meters, 2 chosen meters.
    explicit CDlgAddPlot(QWidget* parent);
};
