/*
 * Splits a 16-bit coordinate code into letters and number, and formats the pair as text.
 */
#include "core/tables/logbook/LogCoordinate.h"
#include "core/meter/catalogue/Coordinate.h"

namespace {

constexpr int LETTER_COUNT = 26;
constexpr int SINGLE_LETTER_MAX = LETTER_COUNT * 256 - 1; // 6655, "Z-255"
constexpr int TWO_LETTER_STEP = LETTER_COUNT * 256;       // 6656 per first letter

} // namespace

sLogCoordinate CoordinateFromCode(std::uint16_t code)
{
    sLogCoordinate c;
    c.number = code & 0xFF;
    if (code <= SINGLE_LETTER_MAX) {
        c.letters = QChar(u'A' + (code >> 8));
    } else {
        // The first letter counts from 1, hence '@', the character before 'A'. 6656 gives "AA" and
        // number 0; 65535 gives "IV" and 255.
        c.letters = QChar(code / TWO_LETTER_STEP + u'@');
        c.letters += QChar((code >> 8) % LETTER_COUNT + u'A');
    }
    return c;
}

QString CoordinateCodeText(std::uint16_t code)
{
    const sLogCoordinate c = CoordinateFromCode(code);
    return FormatCoordinate(c.letters, c.number);
}
