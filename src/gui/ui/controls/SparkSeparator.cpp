/*
 * Draws a one-pixel line across a widget that has a fixed height and stretches only sideways.
 */
#include "gui/ui/controls/SparkSeparator.h"

#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"

namespace {

constexpr int SEPARATOR_HEIGHT = 9;

} // namespace

CSparkSeparator::CSparkSeparator(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(SEPARATOR_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CSparkSeparator::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    // Height 9 gives row 4, with four rows free on either side.
    dc.FillSolidRect(QRect(0, height() / 2, width(), 1), CLR_LINE);
}
