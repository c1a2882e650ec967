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
#include "core/meter/catalogue/CatalogueTypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class CCatalogueMeter;
class Cusewert;

// Whether the registers made from the text (host order, the meter's variant of def) hold it
// as typed; forFiles tells the form of a typed date (ISO, as files have it, or the
// language's). When not, reason says so in the words of the write's failure: the range of a
// whole number or a date, the choices, what a text or number would become (a code is never
// shown), or that the text is no value of the type at all.
bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, bool forFiles, QString* reason);

class CTypedRegisters;

// The registers the text makes (Cusewert::ParseToRegisters) when they hold it as typed; none,
// with the reason as HeldAsTyped gives it, also for a text that makes none.
std::optional<CTypedRegisters> TypedRegisters(const Cusewert* def, const CCatalogueMeter* meter, const QString& text,
                                              bool forFiles, QString* reason);
// The registers as given (a file's hexadecimal column) when they hold the text as typed; none,
// with the reason, when not.
std::optional<CTypedRegisters> HeldAsTypedRegisters(const Cusewert* def, const CCatalogueMeter* meter,
                                                    const std::uint16_t* registers, const QString& text,
                                                    bool forFiles, QString* reason);

// Registers to write that hold their text as typed: only the two conversions above make them,
// and the write gate takes nothing else (it asks again of the meter it writes to, as that meter
// is then). They cannot be changed once made, so what was checked is what is sent.
class CTypedRegisters
{
public:
    const Cusewert* Def() const { return m_def; }
    const QString& Text() const { return m_text; }
    bool ForFiles() const { return m_forFiles; }
    const std::uint16_t* data() const { return m_registers.data(); }
    std::uint16_t operator[](std::size_t i) const { return m_registers[i]; }

private:
    CTypedRegisters(const Cusewert* def, const QString& text, bool forFiles, const std::uint16_t* registers);
    friend std::optional<CTypedRegisters> TypedRegisters(const Cusewert*, const CCatalogueMeter*, const QString&, bool,
                                                         QString*);
    friend std::optional<CTypedRegisters> HeldAsTypedRegisters(const Cusewert*, const CCatalogueMeter*,
                                                               const std::uint16_t*, const QString&, bool, QString*);

    const Cusewert* m_def;
    QString m_text;
    bool m_forFiles;
    std::array<std::uint16_t, kMaxRegisterCount> m_registers{};
};
