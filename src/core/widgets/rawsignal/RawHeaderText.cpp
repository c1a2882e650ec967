/*
 * Writes a raw-signal header as tab-separated text by reading each field at its fixed byte offset.
 * FormatHeaderText makes the title, then drives one CHeaderWriter, which appends a line or a block
 * of lines per call to a single string. The order of these calls and of the table rows is
 * therefore the order of the output. Nothing is checked against the header's length, so the caller
 * must pass a complete one.
 */
#include "core/widgets/rawsignal/RawHeaderText.h"

#include "core/meter/raw/RawHeader.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "core/widgets/rawsignal/Raw.h"

namespace {

namespace F = RawHeaderField;

constexpr int kNamedReserves = 15;

// The name is only a view; it stays valid because the names are string literals.
struct sField
{
    QStringView name;
    int offset;
};

constexpr sField kSingleInts[] = {{u"Version", F::Version}, {u"Pathno", F::Pathno}, {u"Type", F::Type},
                                  {u"FifoSize", F::FifoSize}, {u"PathError", F::PathError},
                                  {u"PathStatus", F::PathStatus}, {u"AbschwaecherStatus", F::AbschwaecherStatus}};

// The float pairs are split into two tables because the overflow, noise and peak lines come
// between them.
constexpr sField kFloatPairsBeforePeaks[] = {{u"Agc", F::Agc}, {u"Amplitude", F::Amplitude}};
constexpr sField kFloatPairsAfterPeaks[] = {{u"PolyA", F::PolyA}, {u"PolyB", F::PolyB}, {u"PolyC", F::PolyC},
                                            {u"PolyD", F::PolyD}, {u"See", F::See}, {u"RSQ", F::RSQ},
                                            {u"WendepunktX", F::WendepunktX}, {u"WendepunktY", F::WendepunktY},
                                            {u"WendepunktM", F::WendepunktM}, {u"Trigger", F::Trigger}};
constexpr sField kFrequencies[] = {{u"F1", F::F1}, {u"F2", F::F2}, {u"F3", F::F3},
                                   {u"FAmp1", F::FAmp1}, {u"FAmp2", F::FAmp2}, {u"FAmp3", F::FAmp3}};

// How the first fifteen reserve elements read: a number, a whole number, or a hex code.
enum class EReserve { Number, Whole, Hex, Integer };
// format and kind must agree, as the kind picks the argument type: a floating-point value for
// Number and Whole, unsigned for Hex, int for Integer. A mismatch would not be noticed when
// building.
struct sReserve
{
    const char16_t* format;
    EReserve kind;
};
// The row number is the number of the reserve element, so rows must not be moved. A new row needs
// kNamedReserves raised with it; with too few rows the last formats would be null.
constexpr sReserve kReserves[kNamedReserves] = {
    {u"DATUM TTMMJJ\t\t\t%10.0f\n", EReserve::Whole},
    {u"Uhrzeit  hhmmss\t\t\t%10.0f\n", EReserve::Whole},
    {u"ADC-Gain\t\t\t%10.4f\n", EReserve::Number},
    {u"Sendepegel\t\t\t%10.4f\n", EReserve::Number},
    {u"Rohdaten Funktion(HEX)\t\t\t     %04X\n", EReserve::Hex},
    {u"Tracking Offset Up\t\t\t%10.4f\n", EReserve::Number},
    {u"Tracking Offset Dn\t\t\t%10.4f\n", EReserve::Number},
    {u"Blanking Delay X\t\t\t%10.4f\n", EReserve::Number},
    {u"Slow Batch\t\t\t%d\n", EReserve::Integer},
    {u"Fast Batch\t\t\t%d\n", EReserve::Integer},
    {u"Calc. Mode(HEX)\t\t\t\t     %04X\n", EReserve::Hex},
    {u"AGC min Up\t\t\t%10.4f\n", EReserve::Number},
    {u"AGC max Up\t\t\t%10.4f\n", EReserve::Number},
    {u"AGC min Dn\t\t\t%10.4f\n", EReserve::Number},
    {u"AGC max Dn\t\t\t%10.4f\n", EReserve::Number},
};

// Reads header fields and collects their lines. It keeps only a pointer to the header, which must
// outlive the writer.
class CHeaderWriter
{
public:
    explicit CHeaderWriter(const std::uint8_t* header) : m_h(header) {}

    float Float(int offset) const { return RawHeaderFloat(m_h, offset); }
    int Int(int offset) const { return RawHeaderInt16(m_h, offset); }

    void IntLine(const sField& f) { m_out += Sprintf(u"%s\t\t%10d\n", f.name, Int(f.offset)); }
    void IntPair(QStringView name, int offset)
    {
        // The second value of a whole-number pair follows after RAW_PAIR_INT16 bytes, not the
        // distance used for float pairs.
        m_out += Sprintf(u"%s\t\t%10d\t%10d\n", name, Int(offset), Int(offset + RAW_PAIR_INT16));
    }
    void FloatPair(const sField& f)
    {
        m_out += Sprintf(u"%s\t\t%10.4f\t%10.4f\n", f.name, Float(f.offset), Float(f.offset + RAW_PAIR_FLOAT));
    }
    void Peaks(QStringView name, int offset)
    {
        // Peaks are stored as all upstream values, then all downstream ones, unlike the other
        // pairs. Line [2] thus reads offset + 8 and offset + kDownBlock + 8.
        constexpr int kDownBlock = RAW_PEAK_COUNT * 4;
        for (int i = 0; i < RAW_PEAK_COUNT; ++i)
            m_out += Sprintf(u"%s\t[%d]\t%10.4f\t%10.4f\n", name, i, Float(offset + 4 * i),
                             Float(offset + kDownBlock + 4 * i));
    }
    void FloatLine(QStringView name, int offset) { m_out += Sprintf(u"%s\t\t%10.4f\n", name, Float(offset)); }
    void Reserve(int i, const sReserve& r)
    {
        // Every reserve element is stored as a four-byte float, including those shown as integers
        // or codes.
        const float v = Float(F::Reserve + 4 * i);
        switch (r.kind) {
        case EReserve::Number:
        // Number and Whole differ only in their format. With no decimals the value is rounded, so
        // 2.7 would read 3, and a date of 50324 appears without a leading zero.
        case EReserve::Whole: m_out += Sprintf(r.format, v); break;
        // RawTruncate keeps NaN and huge values from an undefined cast. 255.0 becomes 255 and
        // prints as 00FF; a negative value prints as its 32-bit pattern, wider than four digits.
        case EReserve::Hex: m_out += Sprintf(r.format, static_cast<std::uint32_t>(RawTruncate(v))); break;
        // Cuts the fraction off where Whole rounds: 2.7 prints as 2.
        case EReserve::Integer: m_out += Sprintf(r.format, RawTruncate(v)); break;
        }
    }
    void Text(const QString& text) { m_out += text; }
    QString Result() const { return m_out; }

private:
    const std::uint8_t* m_h;
    QString m_out;
};

} // namespace

sRawHeaderText FormatHeaderText(const std::uint8_t* header, int path)
{
    sRawHeaderText text;
    // Paths count from 0 inside and from 1 on screen.
    text.title = Sprintf(u"%s %d\t\t%10s\t%10s\n", LoadLangString(IDS_PATH), path + 1,
                         LoadLangString(IDS_RAW_UP), LoadLangString(IDS_RAW_DOWN));
    CHeaderWriter w(header);
    for (const sField& f : kSingleInts)
        w.IntLine(f);
    for (const sField& f : kFloatPairsBeforePeaks)
        w.FloatPair(f);
    w.IntPair(u"AdcOverflow", F::AdcOverflow);
    w.FloatPair({u"SignalNoise", F::SignalNoise});
    w.Peaks(u"PeakX", F::PeakX);
    w.Peaks(u"PeakY", F::PeakY);
    for (const sField& f : kFloatPairsAfterPeaks)
        w.FloatPair(f);
    w.IntPair(u"KorrelStart", F::KorrelStart);
    w.IntPair(u"KorrelStop", F::KorrelStop);
    w.IntLine({u"KorrelWinLen", F::KorrelWinLen});
    w.FloatLine(u"MaxKorrelIdx", F::MaxKorrelIdx);
    w.FloatLine(u"DeltaT", F::DeltaT);
    w.FloatPair({u"T", F::T});
    w.FloatLine(u"BlankingDelay", F::BlankingDelay);
    for (const sField& f : kFrequencies)
        w.FloatPair(f);
    for (int i = 0; i < kNamedReserves; ++i)
        w.Reserve(i, kReserves[i]);
    // The remaining elements have no name, so each line carries its index in the header, starting
    // at [15].
    for (int i = kNamedReserves; i < RAW_RESERVE_COUNT; ++i)
        w.Text(Sprintf(u"Reserve\t[%d]\t\t%10.4f\n", i, w.Float(F::Reserve + 4 * i)));
    w.Text(QStringLiteral("\n"));
    text.body = w.Result();
    return text;
}
