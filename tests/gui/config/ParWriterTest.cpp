// The parameter writer against the simulator: a file with a bad row, the calibration switch,
// Abort, Retry and Ignore, the blacklist, and the preset mode's history lines.
#include "core/app/AppCore.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/util/FileSizeLimit.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParWriter.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "support/ParSimTestSupport.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray TAG = "Quorvalent Configuration File v002 2026-12-14 10:00:00";
const QByteArray HEADER = "Koordinate;Name;Wert;Einheit;Makro;hexadezimal;Exakter Wert";
const QByteArray KV = "B-5;K-Faktor Richtung 1;1200.0000;Imp/m3;Kv_R1;0x44960000;1200.000000";
const QByteArray VWUG_ROW = "A-4;Schleichmengengrenze;0.500;m/s;VwUg;0x3F000000;0.500000";
const QByteArray UNKNOWN = "X-1;Fremd;1;;NoSuchMacro;0x0001;1";
constexpr std::uint16_t FLOAT_1200_HIGH = 0x4496, FLOAT_1000_HIGH = 0x447A, FLOAT_HALF_HIGH = 0x3F00;

class ParWriterTest : public ParSimTest
{
protected:
    void TearDown() override
    {
        SetModalResponder({});
        ParSimTest::TearDown();
    }

    QString WriteFile(std::initializer_list<QByteArray> rows)
    {
        const QString path = Path("set.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + TAG + "\r\nMatrixVersion 150\r\n" + HEADER + "\r\n");
        for (const QByteArray& row : rows)
            file.write(row + "\r\n");
        return path;
    }

    void SwitchOpen(bool open)
    {
        ASSERT_EQ(m_sim.Command(QString("calswitch 1 %1").arg(open ? "open" : "closed")), "ok");
        ASSERT_TRUE(PollUntil([this, open] { return m_meter->GetCalibrationSwitch() == open; }));
    }

    // Answers the file dialog with the path; the writer starts with the blacklist item and
    // runs until its sequence ends.
    void Answer(const QString& path, int blacklistItem = 0)
    {
        SetModalResponder([this, path, blacklistItem](QDialog& dialog) {
            if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            m_caption = writer.windowTitle();
            writer.GetBlacklistCombo()->setCurrentIndex(blacklistItem);
            writer.OnOK();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            return writer.result();
        });
    }

    // Runs the writer on the file, answering Yes to its bad rows and OK to the missing
    // blacklist; the text of the error file it left.
    QString RunAnsweringYes(CDlgParWriter& writer, const QString& path)
    {
        Answer(path);
        m_boxes.answers = {IDYES, IDOK};
        writer.DoModal();
        QFile errors(Path("prot_errors.csv"));
        EXPECT_TRUE(errors.open(QIODevice::ReadOnly));
        return QString::fromUtf8(errors.readAll());
    }

    std::uint16_t Register(int address) { return static_cast<std::uint16_t>(Count(qPrintable(QString("get 1 %1").arg(address)))); }

    QString m_caption;
};

TEST_F(ParWriterTest, BadRowGoesToTheErrorFileAndYesWritesTheRest)
{
    SwitchOpen(true);
    const QString path = WriteFile({KV, UNKNOWN, VWUG_ROW});
    const long long writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(RunAnsweringYes(writer, path),
              QString::fromUtf8("\xEF\xBB\xBF" + TAG + "\r\n" + HEADER + "\r\n" + UNKNOWN + ": Makro NoSuchMacro nicht gefunden\r\n"));
    ASSERT_GE(m_boxes.texts.size(), 2);
    EXPECT_EQ(m_boxes.texts[0], path + "\n\nenthält ungültige Zeilen.\nSie wurden in die Datei\n\n" + Path("prot_errors.csv")
                                    + "\n\ngeschrieben.\n\nWeitermachen?");
    // No blacklist chosen: the warning, answered OK.
    EXPECT_TRUE(m_boxes.texts[1].startsWith("ACHTUNG\nSie haben keine Blacklist ausgewählt!"));
    EXPECT_EQ(m_caption, "USM parametrieren: set.csv");
    EXPECT_EQ(Count("writes"), writes + 2);
    EXPECT_EQ(Register(KV_R1 + 1), FLOAT_1200_HIGH);
    EXPECT_EQ(Register(VWUG + 1), FLOAT_HALF_HIGH);
    EXPECT_TRUE(writer.WasCompleted());
    EXPECT_EQ(writer.GetStatusText(), "Fertig");
    EXPECT_EQ(writer.GetBar()->value(), 2);
}

TEST_F(ParWriterTest, AFileListingAParameterTwiceIsRefusedAndNothingWritten)
{
    SwitchOpen(true);
    const QByteArray kvAgain = "B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000";
    const QString path = WriteFile({KV, VWUG_ROW, kvAgain});
    Answer(path);
    const long long writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(writer.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes.texts, QStringList{"Datei " + path + "\nZeile 5\nMakro Kv_R1 mehrfach aufgeführt"});
    EXPECT_FALSE(writer.WasStarted());
    EXPECT_FALSE(QFile::exists(Path("prot_errors.csv")));
    EXPECT_EQ(Count("writes"), writes);
}

// A value edited by hand beside an unchanged hexadecimal column would be written from the
// hexadecimal, leaving the meter as it was: the row is a bad row that names its line.
TEST_F(ParWriterTest, AValueEditedWithoutItsHexadecimalIsABadRowThatNamesItsLine)
{
    SwitchOpen(true);
    const QByteArray edited = "A-4;Schleichmengengrenze;0.800;m/s;VwUg;0x3F000000;0.500000";
    const QString path = WriteFile({KV, edited});
    const long long writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(RunAnsweringYes(writer, path),
              QString::fromUtf8("\xEF\xBB\xBF" + TAG + "\r\n" + HEADER + "\r\n" + edited)
                  + ": Zeile 4: Der Wert 0.800 passt nicht zur Spalte hexadezimal 0x3F000000 (0.500). Es zählt die "
                    "Spalte hexadezimal; ändern Sie beide oder keine.\r\n");
    EXPECT_EQ(Count("writes"), writes + 1);
    EXPECT_EQ(Register(KV_R1 + 1), FLOAT_1200_HIGH);
    EXPECT_EQ(writer.GetBar()->value(), 1);
}

// A file far larger than the program writes is refused before it is read: no error file of
// its rows, nothing written, and the box says which file and how large.
TEST_F(ParWriterTest, AFileFarLargerThanTheProgramWritesIsRefusedUnread)
{
    SwitchOpen(true);
    const QString path = WriteFile({KV});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    while (file.size() <= 2 * PARAMETER_FILE_MAX_BYTES)
        file.write(UNKNOWN + "\r\n");
    file.close();
    Answer(path);
    const long long writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(writer.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes.texts, QStringList{"Die Datei " + path + " ist " + FileSizeText(QFileInfo(path).size())
                                         + " groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das "
                                           "Programm nicht (höchstens " + FileSizeText(PARAMETER_FILE_MAX_BYTES) + ")."});
    EXPECT_FALSE(QFile::exists(Path("prot_errors.csv")));
    EXPECT_EQ(Count("writes"), writes);
}

TEST_F(ParWriterTest, ClosedCalibrationSwitchRefusesBeforeTheFileIsRead)
{
    SwitchOpen(false);
    Answer(WriteFile({KV}));
    const long long writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(writer.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "Öffnen Sie bitte zunächst den Eichschalter");
    EXPECT_TRUE(writer.GetParameters().empty());
    EXPECT_FALSE(writer.WasStarted());
    EXPECT_EQ(Count("writes"), writes);
}

TEST_F(ParWriterTest, AbortLeavesTheRestUnwrittenAndBlacklistedMacrosAreSkipped)
{
    SwitchOpen(true);
    const QString path = WriteFile({KV, VWUG_ROW});
    // The switch closes behind the meter's back: the first write is refused.
    ASSERT_EQ(m_sim.Command("calswitch 1 closed"), "ok");
    Answer(path);
    m_boxes.answers = {IDOK, IDABORT};
    long long writes = Count("writes");
    {
        CDlgParWriter writer(nullptr, m_meter);
        writer.DoModal();
        ASSERT_EQ(m_boxes.texts.size(), 2);
        EXPECT_EQ(m_boxes.texts[1], "Modbus-Fehler bei \nK-Faktor Richtung 1\n\n"
                                    "Modbusfehler: Ungültige Daten\nEichschalter ?\nLog-Speicher voll?");
        EXPECT_EQ(m_boxes.types[1], MB_ABORTRETRYIGNORE | MB_ICONWARNING);
        EXPECT_EQ(writer.GetStatusText(), "Abgebrochen");
        EXPECT_TRUE(writer.WasStarted());
        EXPECT_FALSE(writer.WasCompleted());
        EXPECT_EQ(Count("writes"), writes + 1);
        EXPECT_EQ(Register(VWUG + 1), 0x3E99); // 0.3 as before
    }

    // A value list naming Kv_R1 keeps it as it is; Ignore is not needed.
    SwitchOpen(true);
    auto list = std::make_unique<sValueList>();
    list->kind = LIST_USER;
    list->title = "Eichwerte";
    list->entries.emplace_back(SELECTED_USM, Def("Kv_R1"));
    ReplaceValueList(nullptr, std::move(list));
    const auto& lists = GetValueLists();
    const int item = 1 + static_cast<int>(std::find_if(lists.begin(), lists.end(), [](const auto& l) {
                                               return l->title == "Eichwerte";
                                           }) - lists.begin());
    Answer(path, item);
    writes = Count("writes");
    CDlgParWriter writer(nullptr, m_meter);
    writer.DoModal();
    EXPECT_EQ(writer.GetBlacklistCombo()->itemText(item), "Eichwerte");
    EXPECT_TRUE(writer.WasCompleted());
    EXPECT_EQ(Count("writes"), writes + 1);
    EXPECT_EQ(Register(KV_R1 + 1), FLOAT_1000_HIGH);
    EXPECT_EQ(Register(VWUG + 1), FLOAT_HALF_HIGH);
    ReplaceValueList(const_cast<sValueList*>(lists[static_cast<std::size_t>(item - 1)].get()), nullptr);
}

TEST_F(ParWriterTest, PresetModeEntersEachWriteOnceInTheHistory)
{
    CParProtCore::ParList list;
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "Kv_R1", "1100"));
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "VwUg", "0.4"));
    EXPECT_FALSE(CParProtCore::AddParameter(list, m_meter, "NoSuchMacro", "1"));
    EXPECT_FALSE(CParProtCore::AddParameter(list, m_meter, "Kv_R1", "viel"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].line, 0);
    EXPECT_TRUE(list[0].hex.isEmpty());

    // The switch is closed: the first write is refused, retried while refused, then the
    // switch opens and the retry gets through.
    SwitchOpen(false);
    int refusals = 0;
    m_boxes.onBox = [&] {
        if (++refusals == 2)
            m_sim.Command("calswitch 1 open");
        return IDRETRY;
    };
    Answer({});
    CDlgParWriter writer(nullptr, m_meter);
    writer.SetParameters(m_meter, list, "Kennlinie");
    writer.DoModal();
    m_boxes.onBox = nullptr;
    EXPECT_EQ(m_caption, "Parameterübertragung");
    EXPECT_FALSE(writer.GetBlacklistCombo()->isVisible());
    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(writer.WasCompleted());

    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList lines;
    for (const sUsmHistEntry& entry : history)
        if (entry.msg.contains("Kennlinie"))
            lines << entry.usm + ": " + entry.msg;
    EXPECT_EQ(lines, QStringList({"Nord-1: K-Faktor Richtung 1 (Kv_R1) Kennlinie neuer Wert: 1100",
                                  "Nord-1: Schleichmengengrenze (VwUg) Kennlinie neuer Wert: 0.4"}));

    // An empty list ends at once.
    CDlgParWriter empty(nullptr, m_meter);
    empty.SetParameters(m_meter, {}, "leer");
    empty.DoModal();
    EXPECT_TRUE(empty.WasCompleted());
    EXPECT_EQ(empty.GetStatusText(), "Fertig");
}

} // namespace
