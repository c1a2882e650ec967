// Conversions of a value definition between register data, numbers and texts.
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/CatalogueOptions.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"
#include "core/util/Numbers.h"
#include "core/util/Scan.h"
#include "core/util/TimeUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Both directions use this code page: FormatRaw decodes register bytes with it and
// ParseToRegisters encodes typed text with it, so a text read and written back keeps its bytes
// only while the two agree.
constexpr int kCodePageText = 437;
// In hex form a text or code value takes 20 bytes, that is 10 registers, whatever count the
// definition has.
constexpr int kHexBytesText = 20;

// Register data viewed as bytes: each register gives its low byte, then its high byte.
void RegistersToBytes(const std::uint16_t* registers, int count, unsigned char* bytes)
{
    for (int i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(registers[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(registers[i] >> 8);
    }
}

// The inverse of RegistersToBytes: the bytes 0x34, 0x12 give the register 0x1234.
void BytesToRegisters(const unsigned char* bytes, int count, std::uint16_t* registers)
{
    for (int i = 0; i < count; ++i)
        registers[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// The first register is the low half: r[0] = 0x5678 and r[1] = 0x1234 give 0x12345678. The cast
// comes before the shift so that a set top bit of r[1] does not land in the sign bit of an int.
std::uint32_t Low32(const std::uint16_t* r) { return r[0] | static_cast<std::uint32_t>(r[1]) << 16; }

float ToFloat(const std::uint16_t* r)
{
    const std::uint32_t bits = Low32(r);
    float f;
    // Copying the bytes takes over the bit pattern; a plain cast would convert the integer's value
    // instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double ToDouble(const std::uint16_t* r)
{
    std::uint64_t bits = 0;
    // Runs from the last register down, so that r[0] ends in the lowest 16 bits. StoreDouble
    // writes in the same order.
    for (int i = 3; i >= 0; --i)
        bits = bits << 16 | r[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Truncated toward zero and held to the int range; a NaN has no integer and reads as 0.
int TruncToInt(double d)
{
    // NaN has to be tested first, since clamp lets it through and casting it to int is undefined.
    // After that 1e12 gives INT_MAX and -2.7 gives -2.
    return std::isnan(d) ? 0 : static_cast<int>(std::clamp<double>(std::trunc(d), INT_MIN, INT_MAX));
}

void StoreFloat(float f, std::uint16_t* r)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    r[0] = static_cast<std::uint16_t>(bits);
    r[1] = static_cast<std::uint16_t>(bits >> 16);
}

void StoreDouble(double d, std::uint16_t* r)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 4; ++i)
        r[i] = static_cast<std::uint16_t>(bits >> (16 * i));
}

void Store32(std::uint32_t v, std::uint16_t* r)
{
    r[0] = static_cast<std::uint16_t>(v);
    r[1] = static_cast<std::uint16_t>(v >> 16);
}

// Registers a type occupies at least; a definition with fewer is read as zeros beyond them.
int TypeRegisters(int type)
{
    // Only the hex conversions use these sizes. Float, long and Unix time fall under the default
    // of two registers.
    switch (type) {
    case TYPE_INTEGER:
    case TYPE_MENUE: return 1;
    case TYPE_DOUBLE: return 4;
    case TYPE_TEXT:
    case TYPE_CODE: return kHexBytesText / 2;
    default: return 2;
    }
}

QChar DecimalPointFor(bool forFiles)
{
    // Files take the decimal point set in the catalogue options, everything else that of the
    // runtime locale.
    return forFiles ? CatalogueOptions().csvDecimalPoint : RuntimeLocale().decimalPoint;
}

// A whole text as one whole number, like "%lld%n" / "%llx%n" consuming it all. Any number
// of 64 bits: whether the value's registers hold it is judged where a write is made, against
// what they read back (HeldAsTyped), so that what they cannot hold is named, not dropped.
bool ScanInteger(const QString& text, bool hex, long long* out)
{
    CScanner scan(text);
    long long v = 0;
    // Both conditions matter: "12a" starts with a number but is refused for its rest. On refusal
    // *out keeps its value.
    if (!scan.Whole(v, hex) || !scan.AtEnd())
        return false;
    *out = v;
    return true;
}

// A whole text as one floating-point number, like "%lf%n" after the decimal separator was
// brought to the runtime's.
bool ScanWholeDouble(QString text, double* out)
{
    // Done in two steps: the separator first becomes the runtime's, then '.', which the scanner is
    // given. The text is a copy, so the caller's string stays as typed.
    FixDecimalSeparator(text);
    if (RuntimeLocale().decimalPoint != u'.')
        text.replace(RuntimeLocale().decimalPoint, QLatin1Char('.'));
    CScanner scan(text);
    double v = 0;
    if (!scan.Double(v) || !scan.AtEnd())
        return false;
    *out = v;
    return true;
}

// The wall-clock figures typed, counted as the meter counts them, whatever the year: a date
// its registers cannot hold is judged where the write is made.
bool ParseMeterTime(const QString& text, bool iso, std::int64_t* seconds)
{
    return ParseWallClock(text, *seconds, iso);
}

} // namespace

// Turns the low-byte-first order of RegistersToBytes into the order in which a number is written,
// in place: 78 56 34 12 becomes 12 34 56 78. Reversing twice restores the start, so
// FormatHexRegisters and ParseHexRegisters share it. Texts keep their order. The buffer must hold
// the full width of the type, up to 8 bytes.
void SwapValueBytes(int type, unsigned char* bytes)
{
    switch (type) {
    case TYPE_FLOAT:
    case TYPE_UNIXTIME:
    case TYPE_LONG: std::reverse(bytes, bytes + 4); break;
    case TYPE_INTEGER:
    case TYPE_MENUE: std::swap(bytes[0], bytes[1]); break;
    case TYPE_DOUBLE: std::reverse(bytes, bytes + 8); break;
    default: break;
    }
}

// Gives false when the meter has no variant of this definition or the set cannot deliver the
// registers. The variant found decides address, count and type, not the definition the call was
// made on.
bool Cusewert::ReadDouble(const CCatalogueMeter* meter, const CRegisterSet* set, double* out) const
{
    const Cusewert* v = VariantForMeter(meter);
    std::uint16_t r[kMaxRegisterCount] = {};
    if (!v || !set || !set->Read(v->reg, v->count, r))
        return false;
    v->RegistersToNumber(r, out);
    return true;
}

bool Cusewert::RegistersToNumber(const std::uint16_t* registers, double* out) const
{
    // The caller's block holds count registers; a type needing more reads zeros beyond.
    std::uint16_t r[kMaxRegisterCount] = {};
    std::copy_n(registers, std::clamp(count, 0, kMaxRegisterCount), r);
    switch (type) {
    case TYPE_FLOAT: *out = ToFloat(r); return true;
    // The same register 0xFFFF gives 65535 when unsigned and -1 when signed.
    case TYPE_INTEGER: *out = isUnsigned ? r[0] : static_cast<std::int16_t>(r[0]); return true;
    case TYPE_MENUE: *out = r[0]; return true;
    case TYPE_DOUBLE: *out = ToDouble(r); return true;
    // A meter counts its clock from 1970 on, unsigned.
    case TYPE_UNIXTIME: *out = Low32(r); return true;
    // The cast to double makes both branches meet in double. Without it the common type would be
    // unsigned, and a signed -1 would come out as 4294967295.
    case TYPE_LONG: *out = isUnsigned ? static_cast<double>(Low32(r)) : static_cast<std::int32_t>(Low32(r)); return true;
    default: return false; // texts have no number
    }
}

bool Cusewert::ReadInt(const CCatalogueMeter* meter, const CRegisterSet* set, int* out) const
{
    const Cusewert* v = VariantOrSelf(meter);
    std::uint16_t r[kMaxRegisterCount] = {};
    if (!set || !set->Read(v->reg, v->count, r))
        return false;
    switch (v->type) {
    // Floating-point values lose their fraction and are held to the int range by TruncToInt; they
    // are not rounded, so 9.99 gives 9.
    case TYPE_FLOAT: *out = TruncToInt(ToFloat(r)); break;
    case TYPE_DOUBLE: *out = TruncToInt(ToDouble(r)); break;
    case TYPE_UNIXTIME:
    case TYPE_LONG: *out = static_cast<std::int32_t>(Low32(r)); break;
    case TYPE_INTEGER:
    case TYPE_MENUE: *out = r[0]; break;
    default: break;
    }
    return true;
}

QString& Cusewert::ReadText(const Cusewert* def, QString& out, const CCatalogueMeter* meter, const CRegisterSet* set,
                            bool* available, bool forFiles)
{
    // Cleared before the first return, so that the placeholder texts are reported as not
    // available.
    if (available)
        *available = false;
    if (!def) {
        out = QStringLiteral("(macro)");
        return out;
    }
    const Cusewert* v = def->VariantForMeter(meter);
    if (!v) {
        out = QStringLiteral("(version)");
        return out;
    }
    std::uint16_t r[kMaxRegisterCount] = {};
    if (set && set->Read(v->reg, v->count, r)) {
        if (available)
            *available = true;
        return v->FormatRaw(out, r, forFiles);
    }
    out = QStringLiteral("???");
    return out;
}

QString& Cusewert::FormatRaw(QString& out, const std::uint16_t* registers, bool forFiles) const
{
    // The caller's block holds count registers; a type needing more reads zeros beyond.
    std::uint16_t r[kMaxRegisterCount] = {};
    std::copy_n(registers, std::clamp(count, 0, kMaxRegisterCount), r);
    const QChar point = DecimalPointFor(forFiles);
    switch (type) {
    case TYPE_FLOAT: out = SprintfWith(point, format, {static_cast<double>(ToFloat(r))}); break;
    case TYPE_INTEGER:
        // The step through int16_t restores the sign: 0xFFFE prints as -2 for a signed format and
        // as 65534 for an unsigned one.
        out = isUnsigned ? SprintfWith(point, format, {static_cast<unsigned>(r[0])})
                         : SprintfWith(point, format, {static_cast<int>(static_cast<std::int16_t>(r[0]))});
        break;
    case TYPE_MENUE: out = GetEnumTextAt(r[0]); break;
    case TYPE_DOUBLE: out = SprintfWith(point, format, {ToDouble(r)}); break;
    case TYPE_UNIXTIME: out = FormatWallClock(Low32(r), forFiles); break;
    case TYPE_LONG:
        out = isUnsigned ? SprintfWith(point, format, {static_cast<unsigned>(Low32(r))})
                         : SprintfWith(point, format, {static_cast<int>(static_cast<std::int32_t>(Low32(r)))});
        break;
    case TYPE_TEXT:
    case TYPE_CODE: {
        unsigned char bytes[2 * kMaxRegisterCount];
        RegistersToBytes(r, kMaxRegisterCount, bytes);
        QByteArrayView text(bytes, 2 * std::clamp(count, 0, kMaxRegisterCount));
        // A text ends at its first zero byte. One that fills its registers has none and is taken
        // in full: with count 4, that is 8 bytes.
        const qsizetype end = text.indexOf('\0');
        out = CodePageToWide(end < 0 ? text : text.first(end), kCodePageText);
        break;
    }
    default: out = QStringLiteral("???"); break;
    }
    return out;
}

// Floating-point values are written with "%f" instead of their own format, so a display format
// such as "%.0f" does not cut the decimals from the file. Other types go through FormatRaw.
QString& Cusewert::FormatForParFile(QString& out, const std::uint16_t* registers, bool forFiles) const
{
    if (type != TYPE_FLOAT && type != TYPE_DOUBLE)
        return FormatRaw(out, registers, forFiles);
    std::uint16_t r[kMaxRegisterCount] = {};
    std::copy_n(registers, std::clamp(count, 0, kMaxRegisterCount), r);
    const double value = type == TYPE_FLOAT ? static_cast<double>(ToFloat(r)) : ToDouble(r);
    out = SprintfWith(DecimalPointFor(forFiles), u"%f", {value});
    return out;
}

// Formats a number that is already at hand, where FormatRaw starts from registers. Each type first
// brings the double into a range its cast can take.
QString& Cusewert::FormatDouble(QString& out, const CCatalogueMeter* meter, double value, bool forFiles) const
{
    const Cusewert* v = VariantOrSelf(meter);
    switch (v->type) {
    case TYPE_FLOAT:
    // Files take '.' whatever the language.
    case TYPE_DOUBLE: out = forFiles ? SprintfC(v->format, value) : Sprintf(v->format, value); break;
    case TYPE_INTEGER:
    case TYPE_LONG: {
        const long long n = WholeValue(value);
        out = v->isUnsigned ? Sprintf(v->format, static_cast<unsigned>(n)) : Sprintf(v->format, n);
        break;
    }
    case TYPE_MENUE:
        // A NaN or infinity cannot be cast to int, so it is passed on as index -1.
        out = v->GetEnumTextAt(std::isfinite(value) ? static_cast<int>(std::clamp<double>(std::trunc(value), INT_MIN, INT_MAX)) : -1);
        break;
    case TYPE_UNIXTIME:
        out = std::isfinite(value) ? FormatWallClock(static_cast<std::int64_t>(value), forFiles) : QStringLiteral("???");
        break;
    default: out = QStringLiteral("???"); break;
    }
    return out;
}

// Drops the fraction after a nudge of 0.001 away from zero, which absorbs small calculation
// errors: 4.9995 gives 5, 4.99 gives 4 and -4.9995 gives -5. The limits span the signed and the
// unsigned 32-bit range together, as the caller picks the signedness afterwards. NaN and infinity
// give 0.
long long Cusewert::WholeValue(double value)
{
    const double rounded = std::trunc(value > 0 ? value + 0.001 : value - 0.001);
    return std::isfinite(rounded) ? static_cast<long long>(std::clamp<double>(rounded, -2147483648.0, 4294967295.0)) : 0;
}

// Writes "0x" and two digits per byte, numbers with the highest byte first. A float 1.0 lies in
// the registers as 0x0000, 0x3F80, gives the bytes 00 00 80 3F, and after the swap reads
// "0x3F800000".
QString& Cusewert::FormatHexRegisters(QString& out, const std::uint16_t* registers) const
{
    const int byteCount = type == TYPE_TEXT || type == TYPE_CODE ? kHexBytesText : 2 * TypeRegisters(type);
    unsigned char bytes[2 * kMaxRegisterCount] = {};
    // Takes no more registers than the definition has and the type shows; bytes beyond them stay
    // zero and still appear as "00".
    RegistersToBytes(registers, std::clamp(count, 0, byteCount / 2), bytes);
    SwapValueBytes(type, bytes);
    out = QStringLiteral("0x");
    for (int i = 0; i < byteCount; ++i)
        out += SprintfC(u"%02X", static_cast<unsigned>(bytes[i]));
    return out;
}

// Reads back what FormatHexRegisters writes. The caller's array must have room for all registers
// of the type, 10 for a text, whatever count says.
bool Cusewert::ParseHexRegisters(const CCatalogueMeter* meter, const QString& text, std::uint16_t* out) const
{
    const int t = GetType(meter);
    const int registers = TypeRegisters(t);
    const QString s = text.trimmed();
    // Two characters of prefix and four digits per register: a long needs at least 10 characters.
    // Longer input is accepted and its tail ignored.
    if (s.size() < 4 * registers + 2)
        return false;
    unsigned char bytes[2 * kMaxRegisterCount] = {};
    for (int i = 0; i < 2 * registers; ++i) {
        bool ok = false;
        const unsigned value = s.mid(2 + 2 * i, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        bytes[i] = static_cast<unsigned char>(value);
    }
    SwapValueBytes(t, bytes);
    // Written only after every digit pair has been read, so refused input leaves the caller's
    // registers unchanged.
    BytesToRegisters(bytes, registers, out);
    return true;
}

// Turns typed text into registers according to the type of the meter's variant. Only the registers
// of that type are written: one for integer and menu, two for float, long and time, four for
// double, and the counted ones for texts. On false nothing is written.
bool Cusewert::ParseToRegisters(const CCatalogueMeter* meter, const QString& input, std::uint16_t* out, bool forFiles) const
{
    const Cusewert* v = VariantOrSelf(meter);
    const QString text = input.trimmed();
    switch (v->type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE: {
        double d = 0;
        if (!ScanWholeDouble(text, &d))
            return false;
        if (v->type == TYPE_FLOAT)
            StoreFloat(static_cast<float>(d), out);
        else
            StoreDouble(d, out);
        return true;
    }
    case TYPE_INTEGER:
    case TYPE_LONG: {
        // The registers take the low bits, as a cast would.
        long long n = 0;
        if (!ScanInteger(text, v->isHex, &n))
            return false;
        // For example 70000 goes into one register as 4464, and -1 as 0xFFFF.
        if (v->type == TYPE_INTEGER)
            out[0] = static_cast<std::uint16_t>(n);
        else
            Store32(static_cast<std::uint32_t>(n), out);
        return true;
    }
    case TYPE_MENUE: {
        // The register holds the position of the text in the list, not the text; an unknown text
        // gives a negative index and is refused.
        const int index = v->FindEnumIndex(text);
        if (index < 0)
            return false;
        out[0] = static_cast<std::uint16_t>(index);
        return true;
    }
    case TYPE_UNIXTIME: {
        std::int64_t secs = 0;
        // "@" stands for the current time. ParseDouble has no such case and hands it to the time
        // parser like any other text.
        if (text == u"@")
            secs = LocalToUtcTime(Clock::NowSecs());
        else if (!ParseMeterTime(text, forFiles, &secs))
            return false;
        Store32(static_cast<std::uint32_t>(secs), out);
        return true;
    }
    case TYPE_TEXT:
    case TYPE_CODE: {
        // The text is cut to the registers and padded with zero bytes.
        const int bytesCount = 2 * std::clamp(count, 0, kMaxRegisterCount);
        unsigned char bytes[2 * kMaxRegisterCount] = {};
        const QByteArray encoded = WideToCodePage(text, kCodePageText, '?');
        std::memcpy(bytes, encoded.constData(), static_cast<size_t>(std::min<qsizetype>(encoded.size(), bytesCount)));
        // The text is cut to this definition's count, but the variant's registers are covered too
        // when it has more: with 4 here and 6 there, 8 bytes of text and two zero registers are
        // written. The caller's array must hold the larger count.
        BytesToRegisters(bytes, std::max(bytesCount, 2 * std::clamp(v->count, 0, kMaxRegisterCount)) / 2, out);
        return true;
    }
    default: return false;
    }
}

// The counterpart of ParseToRegisters that yields a number instead of registers. Texts and codes
// are refused.
bool Cusewert::ParseDouble(const CCatalogueMeter* meter, const QString& input, double* out, bool forFiles) const
{
    const Cusewert* v = VariantOrSelf(meter);
    qsizetype start = 0;
    // Only leading spaces are skipped here, while ParseToRegisters trims both ends.
    while (start < input.size() && input[start] == u' ')
        ++start;
    const QString text = input.mid(start);
    switch (v->type) {
    case TYPE_FLOAT:
    // The leading :: is needed: inside the class the plain name would find this method instead of
    // the free function.
    case TYPE_DOUBLE: return ::ParseDouble(text, *out);
    case TYPE_INTEGER:
    case TYPE_LONG: {
        long long n = 0;
        if (!ScanInteger(text, v->isHex, &n))
            return false;
        *out = static_cast<double>(n);
        return true;
    }
    case TYPE_MENUE: {
        const int index = v->FindEnumIndex(text);
        if (index < 0)
            return false;
        *out = index;
        return true;
    }
    case TYPE_UNIXTIME: {
        std::int64_t secs = 0;
        if (!ParseMeterTime(text, forFiles, &secs))
            return false;
        *out = static_cast<double>(secs);
        return true;
    }
    default: return false;
    }
}
