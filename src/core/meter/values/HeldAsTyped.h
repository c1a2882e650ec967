#pragma once
// What a writer sends must be what the meter holds as typed, so that no history line claims a
// value the meter does not hold. One rule for every type: the text is taken as the program
// reads a typed value of the type, the registers made of it are read back as the program
// reads that register, and the two must agree. So a whole number keeps within its 16 or 32
// bits, signed or not (-1 is no unsigned value, 70000 no 16-bit one), a date within what the
// meter's clock counts (1970 to 2106), a choice among the value's own; texts and codes go into
// a meter's registers byte by byte in its code page and cut to its registers (a letter the
// code page lacks becomes '?', a text too long loses its end); a number into a float or
// double, where one beyond the type's range becomes infinity, one too close to 0 becomes 0
// (or loses its digits), and what the number reader takes beyond decimal numbers (not a
// number, infinity, hexadecimal floats) is no value a meter holds as typed. Every writer asks
// here before it sends one.
#include <QString>
#include <cstdint>

class CCatalogueMeter;
class Cusewert;

// Whether the registers made from the text (host order, the meter's variant of def) hold it
// as typed; forFiles tells the form of a typed date (ISO, as files have it, or the
// language's). When not, reason says so in the words of the write's failure: the range of a
// whole number or a date, the choices, what a text or number would become (a code is never
// shown), or that the text is no value of the type at all.
bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, bool forFiles, QString* reason);

// The registers the text makes (Cusewert::ParseToRegisters) when they hold it as typed; false
// with the reason as HeldAsTyped gives it, also for a text that makes none. For a writer that
// checks a value before its turn comes (a form, a list of values to write).
bool TypedRegisters(const Cusewert* def, const CCatalogueMeter* meter, const QString& text, bool forFiles,
                    std::uint16_t* registers, QString* reason);
