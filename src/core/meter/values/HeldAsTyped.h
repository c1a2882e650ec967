#pragma once
// Texts and codes go into a meter's registers byte by byte in its code page and cut to its
// registers: a letter the code page lacks becomes '?', a text too long loses its end. Every
// writer asks here before it sends one, so that no history line claims a text the meter
// does not hold.
#include <QString>
#include <cstdint>

class CCatalogueMeter;
class Cusewert;

// Whether the registers made from the text (host order, the meter's variant of def) hold it
// as typed; always for a value that is neither text nor code. When not, reason says so in
// the words of the write's failure, naming what a text would become (a code is never shown).
bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, QString* reason);
