// Comparing the set read from a meter with a stored one: hexadecimal, value and enumeration
// equality, missing entries, duplicates and the filter on calibration-switch parameters.
#include "core/config/parsets/ParCompare.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/platform/RuntimeLocale.h"
#include "support/MeterTestSupport.h"

namespace {

// Each case builds a current and a stored list with Entry and compares the complete report text,
// so layout, order and line ends are checked along with the verdict. The lists need no file and no
// device: the catalogue supplies the definitions, and m_meter is the meter for which they are
// looked up and formatted.
class ParCompareTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0); // the German texts these cases expect, whatever ran before
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        // Set before the first Entry call, because the macro lookup and the variant choice both
        // take this meter.
        m_meter->SetMatrixVersion(150);
    }

    // One entry: the macro's definition with value, hexadecimal and exact texts, and the
    // first register.
    CParProtCore::sParWert Entry(const char* macro, const QString& value, const QString& hex, const QString& exact,
                                 std::uint16_t first = 0) const
    {
        CParProtCore::sParWert entry;
        entry.def = s_catalogue->FindByMacro(m_meter.get(), macro);
        EXPECT_NE(entry.def, nullptr) << macro;
        entry.value = value;
        entry.hex = hex;
        entry.exact = exact;
        // The registers as the meter holds the index, with their text as the program shows it.
        const std::uint16_t registers[kMaxRegisterCount] = {first};
        // The registers come from first alone, not from value, hex or exact. Formatting them and
        // handing that same text back lets HeldAsTypedRegisters accept them, whatever texts the
        // case gives. A case can therefore hold texts and registers that disagree, which shows
        // which of them the comparison reads.
        QString held, why;
        entry.def->VariantOrSelf(m_meter.get())->FormatRaw(held, registers, false);
        entry.regs = HeldAsTypedRegisters(entry.def, m_meter.get(), registers, held, false, &why);
        EXPECT_TRUE(entry.regs) << macro << ": " << why.toStdString();
        return entry;
    }

    std::unique_ptr<CUSM> m_meter;
};

// An empty report means that nothing differed. For an enumeration the registers decide: with the
// text 0x0001 on both sides but first 1 against 0, a difference is reported, while an empty stored
// text with first 1 on both sides gives none.
TEST_F(ParCompareTest, DifferencesOfCalibrationParametersAreReported)
{
    using List = CParProtCore::ParList;
    // The exact text also serves as the value, and the registers stay 0 in all these entries.
    // Differences between two of them thus come from the texts alone.
    const auto kv = [this](const QString& hex, const QString& exact) { return Entry("Kv_R1", exact, hex, exact); };
    // A block shows the exact text and then the hexadecimal text of each side, the current set
    // first. That the exact text is shown, not the value, is visible in the enumeration case,
    // where 1 is printed and not acfh.
    const QString kvBlock = "B-5 K-Faktor Richtung 1 (Kv_R1) : unterschiedliche Werte\r\n"
                            "  aktuell\t\t: 1000.000000\r\n  \t\t: 0x447A0000\r\n"
                            "  Konfigurationsfile\t: 1200.000000\r\n  \t\t: 0x44960000\r\n";
    const struct
    {
        const char* what;
        List current, stored;
        // When true, differing entries of kinds 2, 3 and 4 are passed over; an entry missing from
        // the stored set is still reported.
        bool calibrationOnly;
        QString report;
    } cases[] = {
        {"equal", {kv("0x447A0000", "1000.000000")}, {kv("0x447A0000", "1000.000000")}, true, ""},
        {"hexadecimal texts differ", {kv("0x447A0000", "1000.000000")}, {kv("0x44960000", "1200.000000")}, true, kvBlock},
        {"the hexadecimal text decides, not the value", {kv("0x447A0000", "1000")}, {kv("0x447A0001", "1000")}, true,
         "B-5 K-Faktor Richtung 1 (Kv_R1) : unterschiedliche Werte\r\n  aktuell\t\t: 1000\r\n  \t\t: 0x447A0000\r\n"
         "  Konfigurationsfile\t: 1000\r\n  \t\t: 0x447A0001\r\n"},
        {"without a hexadecimal text the values compare", {kv("0x447A0000", "1000")}, {kv("", "1000")}, true, ""},
        {"five-column values compare as text", {kv("", "1000")}, {kv("", "1000.0")}, true,
         "B-5 K-Faktor Richtung 1 (Kv_R1) : unterschiedliche Werte\r\n  aktuell\t\t: 1000\r\n  \t\t: \r\n"
         "  Konfigurationsfile\t: 1000.0\r\n  \t\t: \r\n"},
        {"an enumeration compares its index", {Entry("CalibUnitFlow", "acfh", "0x0001", "1", 1)},
         {Entry("CalibUnitFlow", "acfh", "", "", 1)}, true, ""},
        {"an enumeration with another index", {Entry("CalibUnitFlow", "acfh", "0x0001", "1", 1)},
         {Entry("CalibUnitFlow", "acfh", "0x0001", "1", 0)}, true,
         "A-12 Kalibriereinheit Durchfluss (CalibUnitFlow) : unterschiedliche Werte\r\n  aktuell\t\t: 1\r\n  \t\t: 0x0001\r\n"
         "  Konfigurationsfile\t: 1\r\n  \t\t: 0x0001\r\n"},
        {"kinds 2, 3 and 4 are not compared for the check",
         {Entry("Temperaturkoeff", "1", "0x1", "1"), Entry("VwUg", "1", "0x1", "1"), Entry("MesswerkNr", "1", "0x1", "1")},
         {Entry("Temperaturkoeff", "2", "0x2", "2"), Entry("VwUg", "2", "0x2", "2"), Entry("MesswerkNr", "2", "0x2", "2")},
         true, ""},
        {"every kind without the filter", {Entry("VwUg", "1", "0x1", "1")}, {Entry("VwUg", "2", "0x2", "2")}, false,
         "A-4 Schleichmengengrenze (VwUg) : unterschiedliche Werte\r\n  aktuell\t\t: 1\r\n  \t\t: 0x1\r\n"
         "  Konfigurationsfile\t: 2\r\n  \t\t: 0x2\r\n"},
        {"missing in the stored set, whatever its kind", {Entry("VwUg", "1", "0x1", "1")}, {}, true,
         "VwUg fehlt in Konfigurationsfile\r\n"},
        {"only in the stored set: not reported", {}, {kv("0x447A0000", "1000.000000")}, true, ""},
        {"a second entry of a definition is passed over",
         {kv("0x447A0000", "1000.000000"), kv("0x44960000", "1200.000000")}, {kv("0x447A0000", "1000.000000")}, true, ""},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch, and what names the case that
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(CompareParameterSets(m_meter.get(), c.current, c.stored, c.calibrationOnly), c.report) << c.what;
}

} // namespace
