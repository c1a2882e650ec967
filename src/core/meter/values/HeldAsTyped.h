#pragma once
// What a writer sends must be what the meter holds as typed, so that no history line claims a
// value the meter does not hold. Texts and codes go into a meter's registers byte by byte in
// its code page and cut to its registers: a letter the code page lacks becomes '?', a text too
// long loses its end. Numbers go into a float or double: one beyond the type's range becomes
// infinity, one too close to 0 becomes 0 (or loses its digits), and what the number reader
// takes beyond decimal numbers (not a number, infinity, hexadecimal floats) is no value a meter
// holds as typed. Every writer asks here before it sends one.
#include <QString>
#include <cstdint>

class CCatalogueMeter;
class Cusewert;

// Whether the registers made from the text (host order, the meter's variant of def) hold it
// as typed; always for a value that is neither text, code nor floating-point number. When
// not, reason says so in the words of the write's failure, naming what a text or number would
// become (a code is never shown).
bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, QString* reason);
