/*
 * Paints a progress bar from its whole percentage, without Qt's own text.
 */
#include "gui/ui/controls/SparkProgressCtrl.h"

#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"

CSparkProgressCtrl::CSparkProgressCtrl(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }

int CSparkProgressCtrl::GetPercent() const
{
    // 64 bits keep the difference and the product by 100 from overflowing. Value 2 in a range of 0
    // to 3 gives 200 / 3 = 66.
    const long long range = static_cast<long long>(maximum()) - minimum();
    return range == 0 ? 0 : static_cast<int>(static_cast<long long>(value()) * 100 / range);
}

void CSparkProgressCtrl::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    DrawPercentBar(dc, 0, 0, width(), GetPercent(), false);
}
