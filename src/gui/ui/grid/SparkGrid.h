#pragma once
// The program's grid look: no border, headings on 0xD4D4D4 in bold, body cells white,
// dark text, 30-pixel rows, 0xDEDEDE grid lines, flat fixed cells.
#include "gui/ui/grid/GridCtrl.h"

class CSparkGrid : public CGridCtrl
{
    Q_OBJECT
public:
    explicit CSparkGrid(QWidget* parent = nullptr);
    // Applies the look; derived grids that rebuild their cells may call it again.
    void PreSubclassWindow();
};
