#include "core/tables/grid/ValuesGridLayout.h"

std::array<int, VGC_COUNT> ComputeValuesGridWidths(int clientWidth, bool usmShown, bool addressShown)
{
    using W = sValuesGridWidths;
    std::array<int, VGC_COUNT> widths{};
    widths[VGC_USM] = usmShown ? W::kUsm : 0;
    widths[VGC_COORDINATE] = W::kCoordinate;
    widths[VGC_ADDRESS] = addressShown ? W::kAddress : 0;
    widths[VGC_UNIT] = W::kUnit;
    const int fixed = W::kUsm + W::kCoordinate + W::kUnit + W::kAddress;
    const int rest = clientWidth - fixed + (usmShown ? 0 : W::kUsm) + (addressShown ? 0 : W::kAddress);
    widths[VGC_VALUE] = rest >= W::kThirdFrom ? rest / 3 : W::kMinimum;
    widths[VGC_NAME] = rest - widths[VGC_VALUE] > W::kMinimum ? rest - widths[VGC_VALUE] : W::kMinimum;
    return widths;
}
