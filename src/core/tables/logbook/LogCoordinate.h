#pragma once
// A value's coordinate as the meter stores it in its logbooks: 16 bits, the number in the
// low byte, the letters coded in the high byte.
#include <QString>
#include <cstdint>

struct sLogCoordinate
{
    QString letters;
    int number = 0;
};

// One letter 'A' + high byte up to 6655 (Z-255); above, two letters.
sLogCoordinate CoordinateFromCode(std::uint16_t code);
// "J-45" for 2349.
QString CoordinateCodeText(std::uint16_t code);
