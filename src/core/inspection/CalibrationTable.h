#pragma once
// One transmitter or gas-chromatograph calibration for the report: 5 rows of test number,
// actual value and target value, as free texts.
#include <QString>
#include <array>
#include <libxml/tree.h>

struct sCalibrationTable
{
    static constexpr int ROWS = 5;
    static constexpr int COLUMNS = 3; // test number, actual value, target value

    std::array<std::array<QString, COLUMNS>, ROWS> cell;

    bool operator==(const sCalibrationTable& other) const = default;

    // The cells from the children "r0_c0" … "r4_c2" of the named child of parent; absent
    // cells keep their text.
    void ReadXml(const xmlNode* parent, const char* name);
    // A child of that name holding the 15 cells in row order.
    void WriteXml(xmlNode* parent, const char* name) const;
};
