/*
 * Writes the look into the base grid's two default cells, one for fixed cells and one for body
 * cells, then sets row height and colours; the constructor applies it once.
 */
#include "gui/ui/grid/SparkGrid.h"

#include "gui/ui/draw/DrawText.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QHeaderView>

CSparkGrid::CSparkGrid(QWidget* parent) : CGridCtrl(parent) { PreSubclassWindow(); }

void CSparkGrid::PreSubclassWindow()
{
    setFrameShape(QFrame::NoFrame);
    sGridDefaultCell& fixed = GetDefaultCell(true);
    fixed.back = CLR_PANEL_FRAME;
    fixed.fore = CLR_TEXT;
    fixed.font = GetStyleLogFont(2);
    fixed.height = 30;
    fixed.format = DT_SINGLELINE | DT_VCENTER;
    sGridDefaultCell& normal = GetDefaultCell(false);
    normal.back = CLR_WHITE;
    normal.fore = CLR_TEXT;
    normal.font = GetStyleLogFont(1);
    normal.height = 30;
    normal.format = DT_SINGLELINE | DT_VCENTER;
    // Follows the body cells' height, so changing that one value changes both.
    verticalHeader()->setDefaultSectionSize(normal.height);
    SetGridBkColour(CLR_WHITE);
    SetGridLineColour(CLR_LINE);
}
