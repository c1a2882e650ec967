// The parameter-file reader over every form it accepts and the defects it meets: result,
// line numbers, the error text (itself a CSV file) and the message that abandons a file.
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileSizeLimit.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QFile>

namespace {

// The mark decides which form the reader sees: with it the bytes are taken as UTF-8, without it as
// the ANSI report or as a file to refuse. It is kept apart from the tag line because the error
// text repeats that line without the mark.
const QByteArray BOM("\xEF\xBB\xBF");
const QByteArray TAG = "Quorvalent Configuration File v002 2026-12-14 10:00:00";
// The separator is found in this line, not fixed: the same header with TABs is read too, and one
// without a separator abandons the file.
const QByteArray HEADER = "Koordinate;Name;Wert;Einheit;Makro;hexadezimal;Exakter Wert";
// The columns agree with each other: 0x447A0000 is the float 1000, shown with four decimals as the
// value and with six as the exact value. Cases that change one column alone provoke the mismatch
// message.
const QByteArray KV = "B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000";
// The text acfh belongs to index 1, so the hexadecimal column has to read 0x0001.
const QByteArray UNIT = "A-12;Kalibriereinheit Durchfluss;acfh;;CalibUnitFlow;0x0001;1";
// A row with question marks for its values is a bad row: it is reported and the rows after it are
// still read.
const QByteArray MISSING = "B-6;K-Faktor Richtung 2;???;Imp/m3;Kv_R2;???;???";
// Well formed apart from its macro, which the catalogue does not have. It costs one error line and
// no entry, which also makes it the filler for the size test.
const QByteArray UNKNOWN = "X-1;Fremd;1;;NoSuchMacro;0x0001;1";

// Lines ended by CR LF.
QByteArray Lines(std::initializer_list<QByteArray> lines)
{
    QByteArray out;
    // The last line gets its CR LF as well, so results can be joined with + to make a longer file.
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// Read writes the given bytes to a file and runs the reader on it, leaving the entries in m_list
// and the error text in m_errors. What the reader shows to the user arrives in m_boxes of the base
// fixture, so a test can tell collected errors from displayed ones.
class ParFileReaderTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        // The same number as in the files' MatrixVersion line. A strict reading refuses a file
        // with another number, such as 146, while a lenient one takes it.
        m_meter->SetMatrixVersion(150);
    }

    // Reads the bytes as a file; the path stands for "<p>" in expected texts.
    bool Read(const QByteArray& bytes, bool strict)
    {
        // Expand uses this path, so expected texts may be expanded only after Read has run.
        m_path = Path("set.csv");
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what QFile still buffers; the reader opens the file by its path and
        // would otherwise find it incomplete.
        file.close();
        // The reader appends to the list it is given, so entries of the previous case would be
        // counted again without this.
        m_list.clear();
        // A leftover text shows whether the reader resets the error text: cases without errors
        // expect it empty, not merely unchanged.
        m_errors = "stale";
        return ReadParameterFile(m_meter.get(), m_path, m_list, strict, m_errors);
    }

    // The text is taken by value because replace changes it in place; the table of cases keeps its
    // placeholder.
    QString Expand(QString text) const { return text.replace("<p>", m_path); }

    std::unique_ptr<CUSM> m_meter;
    QString m_path;
    CParProtCore::ParList m_list;
    QString m_errors;
};

// Two kinds of defect are kept apart. A bad row adds one line to the error text and reading goes
// on; a defect of structure, such as a wrong column count or a macro listed twice, ends the file
// with a message naming file and line. In both the result is false, and the entries read until
// then stay in the list.
TEST_F(ParFileReaderTest, FormsAndDefectsGiveTheirResultLinesAndErrorText)
{
    const QByteArray v1Header = "Koordinate;Name;Wert;Einheit;Makro";
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool strict;
        bool ok;
        // Filled for failing files too: in the file with KV, UNIT and KV again, the first two
        // remain although the third row abandons it.
        QStringList macros; // the entries read, in order
        // The first data row has number 3 in every form here. With tag, version and header lines
        // that is counting from 0; the forms without a version line give 3 as well. With two bad
        // rows in front, the first entry has 5. Where no entry is expected the 0 is not checked.
        int firstLine;
        // The error text repeats the file's first line and its header, then gives each bad row
        // followed by its message. In the ANSI case the line holds the message without the row.
        // The message that abandons a file comes last and has no line end.
        QString errors;
    } cases[] = {
        {"current form", BOM + Lines({TAG, "MatrixVersion 150", HEADER, KV, UNIT}), true, true,
         {"Kv_R1", "CalibUnitFlow"}, 3, ""},
        {"bad rows are collected, the rest is read", BOM + Lines({TAG, "MatrixVersion 150", HEADER, MISSING, UNKNOWN, UNIT}),
         true, false, {"CalibUnitFlow"}, 5,
         TAG + "\n" + HEADER + "\n" + MISSING + ": ungültiger Wert: ???\n" + UNKNOWN + ": Makro NoSuchMacro nicht gefunden\n"},
        {"written with TAB, read after the option changed",
         BOM + Lines({TAG, "MatrixVersion 150", QByteArray(HEADER).replace(';', '\t'), QByteArray(KV).replace(';', '\t')}),
         true, true, {"Kv_R1"}, 3, ""},
        // The writer writes the hexadecimal column: a value edited without it is a fault of
        // the file, named with its line, never a write that changes nothing.
        {"a value edited without its hexadecimal",
         BOM + Lines({TAG, "MatrixVersion 150", HEADER, "B-5;K-Faktor Richtung 1;1200.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000", UNIT}),
         true, false, {"CalibUnitFlow"}, 4,
         TAG + "\n" + HEADER + "\nB-5;K-Faktor Richtung 1;1200.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000: Zeile 3: Der Wert "
             "1200.0000 passt nicht zur Spalte hexadezimal 0x447A0000 (1000.0000). Es zählt die Spalte hexadezimal; "
             "ändern Sie beide oder keine.\n"},
        {"a choice edited without its hexadecimal, lenient",
         BOM + Lines({TAG, "MatrixVersion 150", HEADER, KV, "A-12;Kalibriereinheit Durchfluss;m3/h;;CalibUnitFlow;0x0001;1"}),
         false, false, {"Kv_R1"}, 3,
         TAG + "\n" + HEADER + "\nA-12;Kalibriereinheit Durchfluss;m3/h;;CalibUnitFlow;0x0001;1: Zeile 4: Der Wert m3/h "
             "passt nicht zur Spalte hexadezimal 0x0001 (acfh). Es zählt die Spalte hexadezimal; ändern Sie beide oder "
             "keine.\n"},
        {"a value that reads as nothing beside a good hexadecimal",
         BOM + Lines({TAG, "MatrixVersion 150", HEADER, "B-5;K-Faktor Richtung 1;viel;Imp/m3;Kv_R1;0x447A0000;1000.000000"}),
         true, false, {}, 0,
         TAG + "\n" + HEADER + "\nB-5;K-Faktor Richtung 1;viel;Imp/m3;Kv_R1;0x447A0000;1000.000000: Zeile 3: Der Wert viel "
             "passt nicht zur Spalte hexadezimal 0x447A0000 (1000.0000). Es zählt die Spalte hexadezimal; ändern Sie "
             "beide oder keine.\n"},
        // The hexadecimal column is what gets written: when it is broken beside a good
        // value, the message names it, not the value.
        {"a broken hexadecimal beside a good value",
         BOM + Lines({TAG, "MatrixVersion 150", HEADER, "B-5;K-Faktor Richtung 1;1100.0;Imp/m3;Kv_R1;0xZZ44898000;1100.000000", UNIT}),
         true, false, {"CalibUnitFlow"}, 4,
         TAG + "\n" + HEADER + "\nB-5;K-Faktor Richtung 1;1100.0;Imp/m3;Kv_R1;0xZZ44898000;1100.000000: ungültiger Wert in "
             "der Spalte hexadezimal: 0xZZ44898000\n"},
        {"a name holding the separator abandons the file",
         BOM + Lines({TAG, "MatrixVersion 150", HEADER, UNIT, "B-5;K-Faktor; Richtung 1;1000.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000", KV}),
         true, false, {"CalibUnitFlow"}, 3, TAG + "\n" + HEADER + "\n" + "Datei <p>\nZeile 4\n7 Spalten erwartet"},
        {"a parameter listed twice abandons the file", BOM + Lines({TAG, "MatrixVersion 150", HEADER, KV, UNIT, KV}),
         true, false, {"Kv_R1", "CalibUnitFlow"}, 3,
         TAG + "\n" + HEADER + "\n" + "Datei <p>\nZeile 5\nMakro Kv_R1 mehrfach aufgeführt"},
        {"an empty file", "", true, false, {}, 0, "Datei <p>\nZeile 0\nDateiende"},
        {"only the tag line", BOM + Lines({TAG}), true, false, {}, 0, TAG + "\nDatei <p>\nZeile 1\nDateiende"},
        {"another catalogue version, strict", BOM + Lines({TAG, "MatrixVersion 146", HEADER, KV}), true, false, {}, 0,
         TAG + "\nDatei <p>\nZeile 1\nfalsche Matrixversion"},
        {"another catalogue version, lenient", BOM + Lines({TAG, "MatrixVersion 146", HEADER, KV}), false, true,
         {"Kv_R1"}, 3, ""},
        {"no version line", BOM + Lines({TAG, HEADER, KV}), true, false, {}, 0, TAG + "\nDatei <p>\nZeile 1\nKein Parameterfile"},
        {"an unknown tag", BOM + Lines({"Irgendeine Datei", HEADER}), true, false, {}, 0,
         "Irgendeine Datei\nDatei <p>\nZeile 1\nKein Parameterfile"},
        {"a header without separator", BOM + Lines({TAG, "MatrixVersion 150", "Koordinate Name"}), true, false, {}, 0,
         TAG + "\nKoordinate Name\nDatei <p>\nZeile 2\ncsv Trennzeichen nicht gefunden"},
        {"a header of six columns", BOM + Lines({TAG, "MatrixVersion 150", "a;b;c;d;e;f"}), true, false, {}, 0,
         TAG + "\na;b;c;d;e;f\nDatei <p>\nZeile 2\n5 Spalten erwartet"},
        {"version 1, five columns", BOM + Lines({"Quorvalent Configuration File v001 2020-01-01 00:00:00", "MatrixVersion 150",
                                                 v1Header, "B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1"}),
         true, true, {"Kv_R1"}, 3, ""},
        {"five columns and a short row", BOM + Lines({"Quorvalent Configuration File v001", "MatrixVersion 150", v1Header, "B-5;x;1"}),
         true, false, {}, 0, "Quorvalent Configuration File v001\n" + v1Header + "\nDatei <p>\nZeile 3\n5 Spalten erwartet"},
        {"untagged UTF-8, no version line", BOM + Lines({"Quorval Configuration File", HEADER, UNIT}), true, true,
         {"CalibUnitFlow"}, 3, ""},
        {"ANSI report in code page 1252",
         Lines({"Parameterprotokoll", v1Header, "B-5;K-Faktor Richtung 1;1000,0000;Imp/m3;Kv_R1", "C-11;Nennweite;150;mm;Nennweite",
                "A-12;Kalibrier\xe4nderung;acfh;;NoSuchMacro"}),
         true, false, {"Kv_R1", "Nennweite"}, 3,
         "Parameterprotokoll\n" + v1Header + "\nMakro NoSuchMacro nicht gefunden\n"},
        {"ANSI report with a bad coordinate", Lines({"Parameter Report", v1Header, "B5;K;1;;Kv_R1"}), true, false, {}, 0,
         "Parameter Report\n" + v1Header + "\nDatei <p>\nZeile 3\nUngültige Koordinate"},
        {"ANSI without its title, strict", Lines({"Protokoll", v1Header, "B-5;K;1;;Kv_R1"}), true, false, {}, 0,
         "Protokoll\nDatei <p>\nZeile 1\nKein Parameterfile"},
        {"ANSI without its title, lenient", Lines({"Protokoll", v1Header, "B-5;K;1;;Kv_R1"}), false, true, {"Kv_R1"}, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read has to come first: it fills the members the following checks look at.
        EXPECT_EQ(Read(c.bytes, c.strict), c.ok);
        EXPECT_EQ(m_errors, Expand(c.errors));
        QStringList macros;
        for (const CParProtCore::sParWert& entry : m_list)
            macros << entry.def->macro;
        EXPECT_EQ(macros, c.macros);
        // front() on an empty list is undefined, and several files are abandoned before their
        // first entry.
        if (!m_list.empty()) {
            EXPECT_EQ(m_list.front().line, c.firstLine);
        }
    }
    // A strict reader never asks the user; the lenient ones above had nothing to say.
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join("|").toStdString();
}

// Both forms have to end in registers ready to be written, whichever column they come from, while
// the texts of the row stay as they were in the file.
TEST_F(ParFileReaderTest, EntriesCarryTheRegistersOfTheirFormsColumn)
{
    // Seven columns: the registers come from the hexadecimal column; the value reads as them
    // in its own rounded form (1000,0001 itself would be 0x447A0002), with either decimal point.
    ASSERT_TRUE(Read(BOM + Lines({TAG, "MatrixVersion 150", HEADER,
                                  "B-5;K-Faktor Richtung 1;1000,0001;Imp/m3;Kv_R1;0x447A0001;1000.000061", UNIT}),
                     true));
    // ASSERT, because the following lines index the list.
    ASSERT_EQ(m_list.size(), 2u);
    QString text;
    // Near 1000 neighbouring floats lie about 0.000061 apart. 0x447A0001 is therefore 1000.000061,
    // which rounds to 1000.0001 with four decimals and so agrees with the value column, though
    // parsing that value would give the next float.
    EXPECT_EQ(m_list[0].def->FormatHexRegisters(text, m_list[0].regs->data()), "0x447A0001");
    // The decimal comma survives: the text is kept as typed and not formatted anew.
    EXPECT_EQ(m_list[0].value, "1000,0001");
    EXPECT_EQ(m_list[0].hex, "0x447A0001");
    EXPECT_EQ(m_list[0].exact, "1000.000061");
    EXPECT_EQ((*m_list[1].regs)[0], 1);
    // Five columns: from the value, hex and exact empty.
    ASSERT_TRUE(Read(BOM + Lines({"Quorval Configuration File", "Koordinate;Name;Wert;Einheit;Makro",
                                  "B-5;K-Faktor Richtung 1;1250.5;Imp/m3;Kv_R1"}),
                     true));
    ASSERT_EQ(m_list.size(), 1u);
    // The four decimals show that the text was made from the registers; the row itself says
    // 1250.5.
    EXPECT_EQ(m_list[0].def->FormatRaw(text, m_list[0].regs->data(), true), "1250.5000");
    EXPECT_TRUE(m_list[0].hex.isEmpty());
    EXPECT_TRUE(m_list[0].exact.isEmpty());
    // The list is appended to.
    CParProtCore::ParList list(1);
    // m_path still names the five-column file of the last Read. Its single row joins the one
    // default entry already in the list, which makes two.
    QString errors;
    ASSERT_TRUE(ReadParameterFile(m_meter.get(), m_path, list, true, errors));
    EXPECT_EQ(list.size(), 2u);
}

// A text goes into the meter's registers in its code page and cut to them. A row whose
// text the meter cannot hold as typed is a bad row saying what the meter would hold, in
// either form: written, its history line would claim a text the meter does not have.
TEST_F(ParFileReaderTest, ATextTheMeterCannotHoldAsTypedIsABadRow)
{
    const Cusewert* tag = s_catalogue->FindByMacro(m_meter.get(), "Messstelle");
    ASSERT_TRUE(tag);
    // Eight registers of two characters each hold 16 characters, the length of "Messstelle Nord-".
    // The cases below depend on this count.
    ASSERT_EQ(tag->VariantOrSelf(m_meter.get())->count, 8);
    // Ł, Ó and Ź each turn into one question mark, so the held text keeps its length of seven.
    const QString polish = QString::fromUtf8("QV-ŁÓDŹ"), tooLong = "Messstelle Nord-Ost 12A"; // 23 characters
    const struct
    {
        const char* what;
        QString value;
        // Also decides what is expected: empty means that the row is read and the result is true.
        QString held; // what the meter would hold; empty when it holds the value
    } cases[] = {
        {"letters the code page lacks", polish, "QV-??D?"},
        {"longer than the registers", tooLong, "Messstelle Nord-"},
        {"as long as the registers", "Messstelle Nord-", ""},
        {"spaces at the ends", "  QV-Nord  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint16_t registers[kMaxRegisterCount] = {};
        // The parser accepts even a text that does not fit and delivers what would be left of it.
        // The check for held texts is thus the reader's own, made after parsing.
        ASSERT_TRUE(tag->ParseToRegisters(m_meter.get(), c.value, registers, true));
        QString hex;
        tag->FormatHexRegisters(hex, registers);
        const QByteArray five = "C-6;Messstelle;" + c.value.toUtf8() + ";;Messstelle";
        // The hexadecimal column is built from the registers just parsed, so it matches the cut or
        // replaced text. The row can then fail only because the meter would not hold the typed
        // text, not because of a broken column.
        const QByteArray seven = "C-6;Messstelle;" + c.value.toUtf8() + ";;Messstelle;" + hex.toUtf8() + ";" + c.value.toUtf8();
        const QByteArray v1Header = "Koordinate;Name;Wert;Einheit;Makro";
        const struct
        {
            // The header and the row are kept beside the bytes because the expected error text
            // repeats them. A good Kv_R1 row follows in each form to show that reading goes on
            // after the bad one.
            QByteArray bytes, header, row;
        } forms[] = {{BOM + Lines({"Quorval Configuration File", v1Header, five, "B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1"}),
                      v1Header, five},
                     {BOM + Lines({TAG, "MatrixVersion 150", HEADER, seven, KV}), HEADER, seven}};
        for (const auto& form : forms) {
            const bool held = c.held.isEmpty();
            EXPECT_EQ(Read(form.bytes, false), held);
            QStringList macros;
            for (const CParProtCore::sParWert& entry : m_list)
                macros << entry.def->macro;
            EXPECT_EQ(macros, held ? QStringList({"Messstelle", "Kv_R1"}) : QStringList{"Kv_R1"});
            // The first line differs between the forms, and the header tells which one was read.
            const QString first = form.header == HEADER ? QString(TAG) : QStringLiteral("Quorval Configuration File");
            EXPECT_EQ(m_errors, held ? QString()
                                     : first + "\n" + form.header + "\n" + QString::fromUtf8(form.row)
                                           + ": nicht gesendet: der USM kann diesen Text nicht so speichern, er hielte „"
                                           + c.held + "“\n");
        }
    }
    // The readings were lenient, yet no box appeared: bad rows are collected in that mode too, and
    // only the message that abandons a file is shown.
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join("|").toStdString();
}

// A number goes into a float, a whole number into 16 or 32 bits, a date into the meter's
// clock: one its register cannot hold as typed is a bad row saying why, in either form, and
// the ends the registers hold are read.
TEST_F(ParFileReaderTest, ANumberTheMeterCannotHoldAsTypedIsABadRow)
{
    const QByteArray v1Header = "Koordinate;Name;Wert;Einheit;Makro";
    const struct
    {
        QByteArray row;
        // Only the start is compared, since some messages go on after it. The upper date limit in
        // the last one is 4294967295 seconds after the start of 1970, the largest unsigned 32-bit
        // count.
        const char* reason; // the start of the row's message; empty when read
    } rows[] = {
        {"B-6;K-Faktor Richtung 2;1e39;Imp/m3;Kv_R2", "nicht gesendet: zu groß für den USM, er hielte unendlich"},
        {"F-8;Druck AGA 10;1e-50;bar;AGA10Druck", "nicht gesendet: zu nah an 0 für den USM, er hielte 0 "},
        {"F-1;Druck;nan;bar;Druck", "nicht gesendet: keine Zahl (NaN)"},
        {"F-2;Temperatur;-inf;°C;TempC", "nicht gesendet: unendlich ist kein Wert"},
        {"F-7;Temperatur AGA 10;0x1p4;°C;AGA10Temperatur", "nicht gesendet: eine hexadezimale Gleitkommazahl"},
        {"C-1;Messwerknummer;-1;;MesswerkNr", "nicht gesendet: außerhalb 0 … 4294967295"},
        {"C-11;Nennweite;70000;mm;Nennweite", "nicht gesendet: außerhalb -32768 … 32767"},
        {"D-20;Optionen;-1;;OptionBits", "nicht gesendet: außerhalb 0000 … FFFF"},
        {"C-7;Uhrzeit des Geräts;2200-01-01 00:00:00;;Uhrzeit",
         "nicht gesendet: ein Datum, das der USM nicht speichern kann (1970-01-01 00:00:00 … 2106-02-07 06:28:15)"},
        {"B-5;K-Faktor Richtung 1;3.4e38;Imp/m3;Kv_R1", ""},
        {"A-4;Schleichmengengrenze;1.2e-38;m/s;VwUg", ""},
        {"AA-1;Diagnosestufe;65535;;DebugLevel", ""},
    };
    constexpr int bad = 9;
    QByteArray five = BOM + Lines({"Quorval Configuration File", v1Header});
    QByteArray seven = BOM + Lines({TAG, "MatrixVersion 150", HEADER});
    // The error text repeats the whole row, so the seven-column rows are kept with their two added
    // columns.
    QStringList sevenRows;
    for (const auto& r : rows) {
        five += Lines({r.row});
        // The hexadecimal column holds what the number reader made of the value.
        const QList<QByteArray> fields = r.row.split(';');
        const Cusewert* def = s_catalogue->FindByMacro(m_meter.get(), QString::fromUtf8(fields[4]));
        ASSERT_TRUE(def) << fields[4].constData();
        std::uint16_t registers[kMaxRegisterCount] = {};
        // Even numbers out of range have to parse here, since their registers supply the
        // hexadecimal column. A value and a column that disagree would bring a different message.
        ASSERT_TRUE(def->ParseToRegisters(m_meter.get(), QString::fromUtf8(fields[2]), registers, true)) << r.row.constData();
        QString hex;
        def->FormatHexRegisters(hex, registers);
        const QByteArray row = r.row + ';' + hex.toUtf8() + ';' + fields[2];
        seven += Lines({row});
        sevenRows << QString::fromUtf8(row);
    }
    for (const QByteArray& bytes : {five, seven}) {
        SCOPED_TRACE(bytes == five ? "five columns" : "seven columns");
        EXPECT_FALSE(Read(bytes, false));
        QStringList macros;
        for (const CParProtCore::sParWert& entry : m_list)
            macros << entry.def->macro;
        // Just the three good rows, in file order, although nine bad ones stand before them.
        EXPECT_EQ(macros, QStringList({"Kv_R1", "VwUg", "DebugLevel"}));
        const QStringList lines = m_errors.split(u'\n', Qt::SkipEmptyParts);
        // Two lines repeat the file's first line and header, and nine follow for the bad rows,
        // eleven in all. Stopping here on another count keeps the indexing below within the list.
        ASSERT_EQ(lines.size(), 2 + bad) << m_errors.toStdString();
        for (int i = 0; i < bad; ++i) {
            const QString row = bytes == five ? QString::fromUtf8(rows[i].row) : sevenRows[i];
            EXPECT_TRUE(lines[2 + i].startsWith(row + ": " + QString::fromUtf8(rows[i].reason))) << lines[2 + i].toStdString();
        }
    }
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join("|").toStdString();
}

// A parameter file is UTF-8 with its byte-order mark, or the older ANSI report: a file in
// another encoding is refused naming it, not read as something it is not.
TEST_F(ParFileReaderTest, AFileInAnotherEncodingIsRefusedNamingIt)
{
    // Letters outside ASCII are needed: without them the Windows-1250 and the UTF-8 bytes would be
    // the same, and those two cases could not be told apart.
    const QString text = QString::fromUtf8(TAG) + "\r\nMatrixVersion 150\r\n" + QString::fromUtf8(HEADER)
                         + "\r\nC-6;Messstelle;Łódź;;Messstelle;0x3F3F3F3F;Łódź\r\n" + QString::fromUtf8(KV) + "\r\n";
    QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF"), bare16;
    // Each 16-bit unit is split by hand, low byte first for little-endian. Ł, which is U+0141,
    // becomes 41 01 there and 01 41 in big-endian. The third array has the little-endian bytes
    // without a mark, so it can be recognised only by its content.
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
        bare16 += char(c.unicode() & 0xFF);
        bare16 += char(c.unicode() >> 8);
    }
    // Windows-1250: Ł 0xA3, ó 0xF3, ź 0x9F.
    QByteArray cp1250 = text.toUtf8();
    // The literal is split because a hexadecimal escape takes all hexadecimal digits that follow:
    // written together, the d would become part of \xF3. Both occurrences of the word are
    // replaced; the rest is ASCII and has the same bytes in either encoding.
    cp1250.replace("Łódź", "\xA3\xF3" "d\x9F");
    const QString utf16 = "Datei <p>\nZeile 0\nDie Datei ist in UTF-16 gespeichert; eine Parameterdatei ist in UTF-8 "
                          "(mit Byte-Order-Mark) oder in der ANSI-Codepage";
    const QString noMark = "Datei <p>\nZeile 1\nDie Datei ist in %1 gespeichert; eine Parameterdatei dieser Form ist in "
                           "UTF-8 mit Byte-Order-Mark";
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"UTF-16 little-endian with its mark", utf16le, utf16},
        {"UTF-16 big-endian with its mark", utf16be, utf16},
        {"UTF-16 without a mark", bare16, utf16},
        {"Windows-1250 without a mark", cp1250,
         noMark.arg("einer Windows-Codepage (z. B. Windows-1250) ohne Byte-Order-Mark")},
        {"UTF-8 without its mark", text.toUtf8(), noMark.arg("UTF-8 ohne Byte-Order-Mark")},
        {"the untagged form without its mark", QByteArray("Quorval Configuration File\r\n") + HEADER + "\r\n" + KV + "\r\n",
         noMark.arg("UTF-8 ohne Byte-Order-Mark")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Read(c.bytes, true));
        // Only the end is compared, as the error text may begin with the line already read.
        EXPECT_TRUE(m_errors.endsWith(Expand(c.message))) << m_errors.toStdString();
        EXPECT_TRUE(m_list.empty());
        // Emptied so that the count below covers the lenient reading alone.
        m_boxes.texts.clear();
        EXPECT_FALSE(Read(c.bytes, false));
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_EQ(m_boxes.texts[0], Expand(c.message));
    }
}

// The message that abandons a file goes to one place only: into the error text when strict, into a
// box when lenient. The error text then stays empty, so a caller cannot learn the cause from it.
TEST_F(ParFileReaderTest, LenientReadingShowsWhatStrictReadingCollects)
{
    EXPECT_FALSE(Read("", false));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], Expand("Datei <p>\nZeile 0\nDateiende"));
    EXPECT_TRUE(m_errors.isEmpty());

    QString errors;
    CParProtCore::ParList list;
    const QString missing = Path("none.csv");
    EXPECT_FALSE(ReadParameterFile(m_meter.get(), missing, list, true, errors));
    // The second line is the system's own text for a file that does not exist.
    EXPECT_EQ(errors, "kann " + missing + " nicht öffnen\nNo such file or directory");
    EXPECT_FALSE(ReadParameterFile(m_meter.get(), missing, list, false, errors));
    // One box from the empty file and one from the missing file; the strict call in between added
    // none.
    ASSERT_EQ(m_boxes.texts.size(), 2);
    EXPECT_TRUE(m_boxes.texts[1].startsWith("kann " + missing + " nicht öffnen")) << m_boxes.texts[1].toStdString();
}

// A file far larger than the program writes is refused unread, with its size, in both
// modes: read, it would hold the window for seconds and fill the error file with its rows.
TEST_F(ParFileReaderTest, AFileFarLargerThanTheProgramWritesIsRefusedUnread)
{
    // The valid row at the front is there as evidence: had the reader looked into the file, Kv_R1
    // would be in the list.
    QByteArray bytes = BOM + Lines({TAG, "MatrixVersion 150", HEADER, KV});
    while (bytes.size() <= 2 * PARAMETER_FILE_MAX_BYTES)
        bytes += Lines({UNKNOWN});
    // Built before bytes is filled again below, because the message states the size of this first
    // file.
    const QString message = "Die Datei <p> ist " + FileSizeText(bytes.size())
                            + " groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das Programm nicht "
                              "(höchstens " + FileSizeText(PARAMETER_FILE_MAX_BYTES) + ").";
    EXPECT_FALSE(Read(bytes, true));
    EXPECT_EQ(m_errors, Expand(message));
    EXPECT_TRUE(m_list.empty());
    EXPECT_FALSE(Read(bytes, false));
    EXPECT_TRUE(m_errors.isEmpty());
    // Exactly one box, from the lenient call; the strict one before it left its message in the
    // error text.
    EXPECT_EQ(m_boxes.texts, QStringList{Expand(message)});

    // As large as taken: read, its bad rows collected.
    bytes = BOM + Lines({TAG, "MatrixVersion 150", HEADER, KV});
    // The 2 stands for the CR LF that Lines adds. A row then takes 35 bytes, so the loop stops at
    // most 34 bytes below the limit and never above it.
    while (bytes.size() + UNKNOWN.size() + 2 <= PARAMETER_FILE_MAX_BYTES)
        bytes += Lines({UNKNOWN});
    EXPECT_FALSE(Read(bytes, true));
    // Comparing the beginning is enough, as thousands of equal lines may follow; for the same
    // reason a failure prints only the first 300 characters.
    EXPECT_TRUE(m_errors.startsWith(TAG + "\n" + HEADER + "\n" + UNKNOWN + ": Makro NoSuchMacro")) << m_errors.left(300).toStdString();
    EXPECT_EQ(m_list.size(), 1u);
}

} // namespace
