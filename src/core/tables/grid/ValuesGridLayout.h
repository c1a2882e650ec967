#pragma once
// The columns of the values grid and their widths for a client width: meter 155 (or hidden),
// coordinate 100, name the rest, value a third of the rest from a rest of 303 pixels on,
// unit 100, Modbus address 120 (or hidden).
#include <array>

enum EValuesGridColumn {
    VGC_USM = 0,
    VGC_COORDINATE = 1,
    VGC_NAME = 2,
    VGC_VALUE = 3,
    VGC_UNIT = 4,
    VGC_ADDRESS = 5,
    VGC_COUNT = 6,
};

struct sValuesGridWidths
{
    static constexpr int kUsm = 155;
    static constexpr int kCoordinate = 100;
    static constexpr int kUnit = 100;
    static constexpr int kAddress = 120;
    // Name and value are never narrower; the value takes a third from this rest on.
    static constexpr int kMinimum = 100;
    static constexpr int kThirdFrom = 303;
};

std::array<int, VGC_COUNT> ComputeValuesGridWidths(int clientWidth, bool usmShown, bool addressShown);
