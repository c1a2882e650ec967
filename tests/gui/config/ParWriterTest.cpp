// The parameter writer against the simulator: a file with a bad row, texts the meter cannot
// hold, the calibration switch, Abort, Retry and Ignore, the blacklist, the history lines, a
// link cut in the middle of a write, Cancel while a write is on its way, a serial port that
// goes, a meter identified as another version after its list was made, and a switch, link or
// serial number that changed while the window waited.
#include "core/app/AppCore.h"
#include "core/app/WriteJournal.h"
#include "core/meter/values/UsmValueTable.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/util/FileSizeLimit.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParWriter.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "support/ExpertPass.h"
#include "support/OwnCatalogueVersion.h"
#include "support/ParSimTestSupport.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <utility>
#include "support/GoneProcess.h"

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
            m_target = writer.GetStatusText();
            writer.GetBlacklistCombo()->setCurrentIndex(blacklistItem);
            writer.OnOK();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            return writer.result();
        });
    }

    // Opens the writer on the file, does what is given while its window waits, and presses
    // Start: whether it started, and its status then.
    std::pair<bool, QString> StartAfter(const QString& path, const std::function<void()>& meanwhile)
    {
        std::pair<bool, QString> start{true, QString()};
        SetModalResponder([&](QDialog& dialog) {
            if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            meanwhile();
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            writer.OnOK();
            start = {writer.WasStarted(), writer.GetStatusText()};
            return int(QDialog::Rejected);
        });
        CDlgParWriter writer(nullptr, m_meter);
        writer.DoModal();
        return start;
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
    float Float(int address)
    {
        const std::uint32_t bits = Register(address) | std::uint32_t(Register(address + 1)) << 16;
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // The history lines of the meter that name the text.
    static QStringList HistoryWith(const QString& text)
    {
        std::vector<sUsmHistEntry> history;
        EXPECT_TRUE(AppCore()->ReadHistory(history));
        QStringList lines;
        for (const sUsmHistEntry& entry : history)
            if (entry.msg.contains(text))
                lines << entry.usm + ": " + entry.msg;
        return lines;
    }

    QString m_caption;
    QString m_target; // the status before Start
};

// A parameter file of the five-column form: no hexadecimal column to match.
QString WriteFiveColumnFile(const QString& path, std::initializer_list<QByteArray> rows)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFQuorvalent Configuration File v001 2026-12-14 10:00:00\r\nMatrixVersion 150\r\n"
               "Koordinate;Name;Wert;Einheit;Makro\r\n");
    for (const QByteArray& row : rows)
        file.write(row + "\r\n");
    return path;
}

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
    // It names the meter it writes to before Start.
    EXPECT_EQ(m_caption, "USM parametrieren: set.csv - Nord-1");
    EXPECT_EQ(m_target, "Schreibt in den USM „Nord-1“.");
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
    QWidget frame;
    CDlgParWriter writer(&frame, m_meter);
    EXPECT_EQ(writer.DoModal(), IDCANCEL);
    EXPECT_EQ(m_boxes.texts, QStringList{"Die Datei " + path + " ist " + FileSizeText(QFileInfo(path).size())
                                         + " groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das "
                                           "Programm nicht (höchstens " + FileSizeText(PARAMETER_FILE_MAX_BYTES) + ")."});
    // The box blocks the window the command came from: no second writer can start behind it.
    EXPECT_EQ(m_boxes.owners, QList<QObject*>{&frame});
    EXPECT_FALSE(QFile::exists(Path("prot_errors.csv")));
    EXPECT_EQ(Count("writes"), writes);
}

// A file without one row that can be written is refused before the dialog opens: nothing
// to start, so nothing can end as "done".
TEST_F(ParWriterTest, AFileWithoutAGoodRowIsRefusedBeforeAnythingStarts)
{
    SwitchOpen(true);
    const QByteArray unknown = "X-1;Fremd;1;;NoSuchMacro", badValue = "A-4;Schleichmengengrenze;schnell;m/s;VwUg";
    struct
    {
        const char* name;
        std::initializer_list<QByteArray> rows;
        bool errorFile;
    } const cases[] = {{"every row bad", {unknown, badValue}, true}, {"no rows at all", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path("prot_errors.csv"));
        const QString path = WriteFiveColumnFile(Path("set.csv"), c.rows);
        Answer(path);
        m_boxes.texts.clear();
        const long long writes = Count("writes");
        CDlgParWriter writer(nullptr, m_meter);
        EXPECT_EQ(writer.DoModal(), IDCANCEL);
        EXPECT_FALSE(writer.WasStarted());
        EXPECT_EQ(Count("writes"), writes);
        EXPECT_EQ(QFile::exists(Path("prot_errors.csv")), c.errorFile);
        EXPECT_EQ(m_boxes.texts,
                  QStringList{c.errorFile ? path + "\n\nenthält keine gültige Zeile. Es wurde nichts geschrieben.\n"
                                                   "Die ungültigen Zeilen stehen in der Datei\n\n" + Path("prot_errors.csv")
                                          : path + "\n\nenthält keine Parameter. Es wurde nichts geschrieben."});
    }
}

// The link is cut in the middle of a file: one value refused, one sent without an answer
// (the meter took it), one never sent; Ignore each. The end names all three and is not
// complete, and the history holds exactly what the meter acknowledged.
TEST_F(ParWriterTest, ALinkCutMidWriteEndsNamingWhatTheMeterDidNotAcknowledge)
{
    SwitchOpen(true);
    // Four values outside the calibration switch, then eight under it.
    const QString path = WriteFiveColumnFile(
        Path("set.csv"), {"F-1;Druck;2.5;bar;Druck", "F-2;Temperatur;21.5;°C;TempC",
                          "F-7;Temperatur AGA 10;22.5;°C;AGA10Temperatur", "F-8;Druck AGA 10;3.5;bar;AGA10Druck",
                          "L-20;Pfadlänge Pfad 1;301.5;mm;PfadLaenge0", "M-20;Pfadlänge Pfad 2;302.5;mm;PfadLaenge1",
                          "N-20;Pfadlänge Pfad 3;303.5;mm;PfadLaenge2", "O-20;Pfadlänge Pfad 4;304.5;mm;PfadLaenge3",
                          "P-20;Pfadlänge Pfad 5;305.5;mm;PfadLaenge4", "Q-20;Pfadlänge Pfad 6;306.5;mm;PfadLaenge5",
                          "L-8;Gewicht Pfad 1;0.25;;W0", "M-8;Gewicht Pfad 2;0.35;;W1"});
    const long long start = Count("writes");
    bool cut = false;
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        // The switch closes behind the writer's back: the fifth value is refused.
        EXPECT_EQ(m_sim.Command("calswitch 1 closed"), "ok");
        writer.OnOK();
        // The sixth is taken by the meter, whose answer the cut loses.
        EXPECT_TRUE(WaitUntil([&] {
            if (!cut && Count("writes") == start + 6) {
                EXPECT_EQ(m_sim.Command("close"), "ok");
                cut = true;
            }
            return !writer.IsWriting();
        }));
        return writer.result();
    });
    m_boxes.onBox = [&] {
        switch (m_boxes.texts.size()) {
        case 2: // the refusal (the first box asked for a blacklist)
            m_sim.Command("calswitch 1 open");
            m_sim.Command("reply 1000");
            break;
        case 4: // the seventh, never sent: the link comes back before the rest
            m_sim.Command("reply 5");
            m_sim.Command("open");
            EXPECT_TRUE(PollUntil([&] { return !m_meter->GetMaster()->IsCommError(); }));
            break;
        default:
            break;
        }
        return m_boxes.texts.size() == 1 ? IDOK : IDIGNORE;
    };
    CDlgParWriter writer(nullptr, m_meter);
    writer.DoModal();
    m_boxes.onBox = nullptr;
    ASSERT_TRUE(cut);

    ASSERT_EQ(m_boxes.texts.size(), 4) << m_boxes.texts.join("|").toStdString();
    EXPECT_EQ(m_boxes.texts[1], "Modbus-Fehler bei \nPfadlänge Pfad 1\n\n"
                                "Modbusfehler: Ungültige Daten\nEichschalter ?\nLog-Speicher voll?");
    EXPECT_EQ(m_boxes.texts[2], "Modbus-Fehler bei \nPfadlänge Pfad 2\n\nDer USM hat nicht geantwortet (Verbindung "
                                "unterbrochen?): Ob er den Wert übernommen hat, ist ungewiss.");
    EXPECT_EQ(m_boxes.texts[3], "Modbus-Fehler bei \nPfadlänge Pfad 3\n\nKeine Verbindung zum USM: Der Wert wurde "
                                "nicht gesendet.");
    EXPECT_EQ(writer.GetStatusText(), "Fertig – nicht geschrieben: 2, ungewiss: 1");
    EXPECT_EQ(writer.GetMissesText(),
              "Nicht geschrieben: Pfadlänge Pfad 1 (PfadLaenge0), Pfadlänge Pfad 3 (PfadLaenge2)\n"
              "Ungewiss, der USM hat nicht geantwortet und kann den Wert übernommen haben: Pfadlänge Pfad 2 (PfadLaenge1)");
    EXPECT_FALSE(writer.WasCompleted());
    EXPECT_EQ(writer.GetWrittenCount(), 9);
    EXPECT_EQ(writer.GetBar()->value(), 9);
    EXPECT_LT(writer.GetBar()->value(), writer.GetBar()->maximum());

    // The meter: the refused and the unsent value as they were, the one without an answer new.
    EXPECT_FLOAT_EQ(Float(2020), 300.0f);
    EXPECT_FLOAT_EQ(Float(2120), 302.5f);
    EXPECT_FLOAT_EQ(Float(2220), 300.0f);
    EXPECT_FLOAT_EQ(Float(2320), 304.5f);
    EXPECT_FLOAT_EQ(Float(2114), 0.35f);
    EXPECT_FLOAT_EQ(Float(500), 2.5f);
    // The history: the nine acknowledged, and the one sent without an answer marked as
    // such, under the file's name; the refused and the unsent are not there.
    const QStringList history = HistoryWith("USM parametrieren (set.csv)");
    EXPECT_EQ(history.size(), 10) << history.join("\n").toStdString();
    EXPECT_TRUE(history.contains("Nord-1: Pfadlänge Pfad 4 (PfadLaenge3) USM parametrieren (set.csv) neuer Wert: 304.5"))
        << history.join("\n").toStdString();
    EXPECT_EQ(history.filter("(PfadLaenge1)"),
              QStringList{"Nord-1: Pfadlänge Pfad 2 (PfadLaenge1) USM parametrieren (set.csv) neuer Wert: 302.5 "
                          "(vom USM nicht bestätigt)"});
    EXPECT_EQ(history.filter("nicht bestätigt").size(), 1);
    for (const char* macro : {"(PfadLaenge0)", "(PfadLaenge2)"})
        EXPECT_TRUE(history.filter(macro).isEmpty()) << macro;
}

// Texts go into the meter in its code page and cut to its registers: a row whose text the
// meter cannot hold as typed is a bad row with the reason, never written nor recorded as
// typed, while the file's other rows are written.
TEST_F(ParWriterTest, TextsTheMeterCannotHoldAreBadRowsAndNeitherWrittenNorRecorded)
{
    SwitchOpen(true);
    const struct
    {
        const char* what;
        QByteArray row;
        QString held;
    } cases[] = {
        {"letters the code page lacks", "C-6;Site tag;QV-\xC5\x81\xC3\x93" "D\xC5\xB9;;Messstelle", "QV-??D?"},
        {"longer than the registers", "C-6;Site tag;Messstelle Nord-Ost 12A;;Messstelle", "Messstelle Nord-"},
    };
    std::vector<std::uint16_t> tag;
    for (int i = 0; i < 8; ++i)
        tag.push_back(Register(MESSSTELLE + i));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.texts.clear();
        const QString path = WriteFiveColumnFile(Path("set.csv"), {c.row, "F-1;Druck;2.5;bar;Druck"});
        const long long writes = Count("writes");
        CDlgParWriter writer(nullptr, m_meter);
        EXPECT_EQ(RunAnsweringYes(writer, path),
                  QString::fromUtf8("\xEF\xBB\xBFQuorvalent Configuration File v001 2026-12-14 10:00:00\r\n"
                                    "Koordinate;Name;Wert;Einheit;Makro\r\n" + c.row)
                      + ": nicht gesendet: der USM kann diesen Text nicht so speichern, er hielte „" + c.held + "“\r\n");
        EXPECT_TRUE(m_boxes.texts.value(0).contains("enthält ungültige Zeilen")) << m_boxes.texts.join("|").toStdString();
        EXPECT_EQ(Count("writes"), writes + 1);
        EXPECT_TRUE(writer.WasCompleted());
        EXPECT_EQ(writer.GetStatusText(), "Fertig");
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Register(MESSSTELLE + i), tag[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(HistoryWith("(Messstelle)").isEmpty()) << HistoryWith("(Messstelle)").join("\n").toStdString();
    EXPECT_EQ(HistoryWith("USM parametrieren (set.csv)"),
              QStringList(2, "Nord-1: Druck (Druck) USM parametrieren (set.csv) neuer Wert: 2.5"));
}

// Cancel while a write is on its way: the writer waits for the meter's answer to it, then
// ends as "Stop writing" does, naming what was not written; the value the meter took and
// acknowledged after the click is counted as written and goes into the history.
TEST_F(ParWriterTest, CancelDuringAWriteEndsAfterTheValueOnItsWayAndNamesTheRest)
{
    SwitchOpen(true);
    struct
    {
        QByteArray row;
        int address;
        float value;
    } const rows[] = {
        {"F-1;Druck;2.5;bar;Druck", 500, 2.5f},
        {"F-2;Temperatur;21.5;°C;TempC", 502, 21.5f},
        {"F-7;Temperatur AGA 10;22.5;°C;AGA10Temperatur", 510, 22.5f},
        {"F-8;Druck AGA 10;3.5;bar;AGA10Druck", 512, 3.5f},
        {"L-20;Pfadlänge Pfad 1;301.5;mm;PfadLaenge0", 2020, 301.5f},
        {"M-20;Pfadlänge Pfad 2;302.5;mm;PfadLaenge1", 2120, 302.5f},
        {"N-20;Pfadlänge Pfad 3;303.5;mm;PfadLaenge2", 2220, 303.5f},
        {"O-20;Pfadlänge Pfad 4;304.5;mm;PfadLaenge3", 2320, 304.5f},
    };
    const QString path = Path("set.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFQuorvalent Configuration File v001 2026-12-14 10:00:00\r\nMatrixVersion 150\r\n"
               "Koordinate;Name;Wert;Einheit;Makro\r\n");
    std::vector<float> before;
    for (const auto& row : rows) {
        file.write(row.row + "\r\n");
        before.push_back(Float(row.address));
    }
    file.close();
    const long long start = Count("writes");
    QString stopping;
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        auto* cancel = qobject_cast<QPushButton*>(FindCtrl(&writer, CDlgParWriter::IDCANCEL_BUTTON));
        // A meter that answers slowly: Cancel when the third value went out, before its answer.
        EXPECT_EQ(m_sim.Command("reply 1000"), "ok");
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return Count("writes") >= start + 3; }));
        cancel->click();
        EXPECT_TRUE(writer.IsStopping());
        stopping = writer.GetStatusText();
        EXPECT_FALSE(cancel->isEnabled());
        // Closing the window meanwhile waits as well.
        writer.reject();
        EXPECT_EQ(writer.result(), 0);
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        EXPECT_EQ(writer.result(), 0);
        EXPECT_TRUE(cancel->isEnabled());
        EXPECT_EQ(cancel->text(), "Beenden");
        m_sim.Command("reply 5");
        cancel->click();
        return writer.result();
    });
    m_boxes.answers = {IDOK};
    CDlgParWriter writer(nullptr, m_meter);
    EXPECT_EQ(writer.DoModal(), IDCANCEL);

    EXPECT_EQ(stopping, "Wird beendet, sobald der USM auf das Schreiben von Temperatur AGA 10 geantwortet hat …");
    EXPECT_EQ(Count("writes"), start + 3);
    EXPECT_EQ(writer.GetStatusText(), "Abgebrochen – nicht geschrieben: 5");
    EXPECT_EQ(writer.GetMissesText(), "Nicht geschrieben: Druck AGA 10 (AGA10Druck), Pfadlänge Pfad 1 (PfadLaenge0), "
                                      "Pfadlänge Pfad 2 (PfadLaenge1), Pfadlänge Pfad 3 (PfadLaenge2), Pfadlänge Pfad 4 "
                                      "(PfadLaenge3)");
    EXPECT_EQ(writer.GetWrittenCount(), 3);
    EXPECT_EQ(writer.GetBar()->value(), 3);
    EXPECT_TRUE(writer.WasStarted());
    EXPECT_FALSE(writer.WasCompleted());
    // The meter and the history agree: three new values, three lines.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_FLOAT_EQ(Float(rows[i].address), i < 3 ? rows[i].value : before[i]) << rows[i].row.toStdString();
    const QStringList history = HistoryWith("USM parametrieren (set.csv)");
    EXPECT_EQ(history.size(), 3) << history.join("\n").toStdString();
    EXPECT_TRUE(history.contains(
        "Nord-1: Temperatur AGA 10 (AGA10Temperatur) USM parametrieren (set.csv) neuer Wert: 22.5"))
        << history.join("\n").toStdString();
}

// The serial port goes in the middle of a write: the first value that fails says why, as the
// ones after it do. The port took nothing (not sent), or the request went out and its
// answer was lost (uncertain), whichever the moment of the cut made it.
TEST_F(ParWriterTest, ASerialPortGoneMidWriteSaysWhyForTheFirstValueToo)
{
    QV_REQUIRE_PEER(HaveProgram("socat"), "socat");
    CPtyPair ptys;
    ASSERT_TRUE(ptys.Start());
    CSimPeer rtu;
    ASSERT_TRUE(rtu.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--rtu", ptys.First(),
                           "--baud", "38400"}));
    // The port by a name of the test's own, which goes with the port: a pseudo-terminal's own
    // name may come back at once as another test's, and a reopen would then find a port.
    QTemporaryDir folder;
    const QString port = folder.filePath("ttyGone");
    ASSERT_TRUE(QFile::link(ptys.Second(), port));
    sUsmSettings settings;
    settings.useTcp = false;
    settings.comPort = port;
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Nord-2", 0, 0, false);
    ASSERT_TRUE(WaitUntil([&] {
        meter->GetValueStore()->Poll();
        return meter->GetVersionNumber() == 150 && meter->IsDataValid();
    }));
    CParProtCore::ParList list;
    for (const auto& [macro, value] : {std::pair{"Druck", "2.5"}, {"TempC", "21.5"}, {"AGA10Temperatur", "22.5"},
                                       {"AGA10Druck", "3.5"}})
        ASSERT_TRUE(CParProtCore::AddParameter(list, meter, macro, value));
    // Each answer takes a while: the port goes while the master waits for the cyclic read
    // after the first value, with the second queued behind it.
    ASSERT_EQ(rtu.Command("reply 300"), "ok");
    SetModalResponder([&](QDialog& dialog) {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return writer.GetWrittenCount() == 1; }));
        QFile::remove(port);
        ptys.Stop();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        return writer.result();
    });
    m_boxes.onBox = [] { return IDIGNORE; };
    CDlgParWriter writer(nullptr, meter);
    writer.SetParameters(meter, list, "Kennlinie", EAct::CurveCorrection);
    writer.DoModal();
    m_boxes.onBox = nullptr;

    ASSERT_EQ(m_boxes.texts.size(), 3) << m_boxes.texts.join("|").toStdString();
    const QString notSent = "Keine Verbindung zum USM: Der Wert wurde nicht gesendet.";
    const QString noAnswer =
        "Der USM hat nicht geantwortet (Verbindung unterbrochen?): Ob er den Wert übernommen hat, ist ungewiss.";
    const sParWriteMisses misses = writer.GetMisses();
    EXPECT_TRUE(m_boxes.texts[0] == "Modbus-Fehler bei \nTemperatur\n\n" + notSent
                || m_boxes.texts[0] == "Modbus-Fehler bei \nTemperatur\n\n" + noAnswer)
        << m_boxes.texts[0].toStdString();
    EXPECT_EQ(m_boxes.texts[1], "Modbus-Fehler bei \nTemperatur AGA 10\n\n" + notSent);
    EXPECT_EQ(m_boxes.texts[2], "Modbus-Fehler bei \nDruck AGA 10\n\n" + notSent);
    // The end agrees with the first box.
    const QStringList later = {"Temperatur AGA 10 (AGA10Temperatur)", "Druck AGA 10 (AGA10Druck)"};
    if (m_boxes.texts[0].endsWith(noAnswer)) {
        EXPECT_EQ(misses.uncertain, QStringList{"Temperatur (TempC)"});
        EXPECT_EQ(misses.notWritten, later);
    } else {
        EXPECT_TRUE(misses.uncertain.isEmpty());
        EXPECT_EQ(misses.notWritten, QStringList{"Temperatur (TempC)"} + later);
    }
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

// Another program rewrites the file while the writer shows what it read: Start writes
// nothing and says why; a writer opened again reads the file as it stands and writes that.
TEST_F(ParWriterTest, AFileRewrittenAfterItWasReadIsNotWrittenUntilReadAgain)
{
    SwitchOpen(true);
    const QString path = WriteFile({KV});
    const QByteArray kv1000 = "B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000";
    SetFloat(KV_R1, 5.0f);
    const long long writes = Count("writes");
    const auto [started, status] = StartAfter(path, [&] { WriteFile({kv1000}); });
    EXPECT_FALSE(started);
    EXPECT_EQ(status, "Die Datei " + path
                          + " wurde geändert, seit sie gelesen wurde. Es wurde nichts geschrieben: Parametrieren erneut "
                            "aufrufen, um sie neu zu lesen.");
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_FLOAT_EQ(Float(KV_R1), 5.0f);

    Answer(path);
    m_boxes.answers = {IDOK};
    CDlgParWriter again(nullptr, m_meter);
    again.DoModal();
    EXPECT_TRUE(again.WasCompleted());
    EXPECT_FLOAT_EQ(Float(KV_R1), 1000.0f);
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
        // Abort names what it left unwritten: the refused value and the one after it.
        EXPECT_EQ(writer.GetStatusText(), "Abgebrochen – nicht geschrieben: 2");
        EXPECT_EQ(writer.GetMissesText(),
                  "Nicht geschrieben: K-Faktor Richtung 1 (Kv_R1), Schleichmengengrenze (VwUg)");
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
    writer.SetParameters(m_meter, list, "Kennlinie", EAct::CurveCorrection);
    writer.DoModal();
    m_boxes.onBox = nullptr;
    EXPECT_EQ(m_caption, "Parameterübertragung - Nord-1");
    EXPECT_EQ(m_target, "Schreibt in den USM „Nord-1“.");
    EXPECT_FALSE(writer.GetBlacklistCombo()->isVisible());
    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(writer.WasCompleted());

    EXPECT_EQ(HistoryWith("Kennlinie"), QStringList({"Nord-1: K-Faktor Richtung 1 (Kv_R1) Kennlinie neuer Wert: 1100",
                                                     "Nord-1: Schleichmengengrenze (VwUg) Kennlinie neuer Wert: 0.4"}));

    // An empty list ends at once.
    CDlgParWriter empty(nullptr, m_meter);
    empty.SetParameters(m_meter, {}, "leer", EAct::CurveCorrection);
    empty.DoModal();
    EXPECT_TRUE(empty.WasCompleted());
    EXPECT_EQ(empty.GetStatusText(), "Fertig");
}

// The list was made for the version the meter had: identified as another since, whatever
// that one defines for the macros, nothing more is written, at Start or between two values.
TEST_F(ParWriterTest, AListMadeBeforeTheMeterChangedItsVersionIsNotWritten)
{
    const QString changed = "Der USM hat jetzt eine andere Version als die, für die die Parameter gelesen wurden. "
                            "Nicht gesendet: Parametrieren erneut aufrufen, um sie für seine Version zu lesen.";
    CParProtCore::ParList list;
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "VwUg", "0.4"));
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "Kv_R1", "1100"));
    SetFloat(KV_R1, 5.0f);
    COwnCatalogueVersion version(*MeterCatalogue(), m_meter);
    // The new version keeps the macro's type and moves it: the old register means nothing there.
    version.Change("Kv_R1", [](Cusewert& def) { def.reg = 6000; });
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "changed before Start" : "changed while the first value was on its way");
        version.Leave();
        const long long start = Count("writes");
        if (!atStart) {
            ASSERT_EQ(m_sim.Command("reply 300"), "ok");
        }
        SetModalResponder([&](QDialog& dialog) {
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            writer.OnOK();
            if (atStart) {
                EXPECT_FALSE(writer.WasStarted());
                return int(QDialog::Rejected);
            }
            EXPECT_TRUE(WaitUntil([&] { return Count("writes") == start + 1; }));
            version.Enter();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            return writer.result();
        });
        CDlgParWriter writer(nullptr, m_meter);
        writer.SetParameters(m_meter, list, "Kennlinie", EAct::CurveCorrection);
        if (atStart)
            version.Enter();
        writer.DoModal();
        ASSERT_EQ(m_sim.Command("reply 5"), "ok");
        EXPECT_EQ(Count("writes"), start + (atStart ? 0 : 1));
        EXPECT_FLOAT_EQ(Float(KV_R1), 5.0f);
        EXPECT_EQ(Register(6000), 0);
        if (atStart) {
            EXPECT_EQ(writer.GetStatusText(), changed);
        } else {
            EXPECT_EQ(writer.GetStatusText(), "Abgebrochen – nicht geschrieben: 1");
            EXPECT_EQ(writer.GetMissesText(),
                      "K-Faktor Richtung 1 (Kv_R1) – " + changed + "\nNicht geschrieben: K-Faktor Richtung 1 (Kv_R1)");
        }
    }
}

// The switch was open when the file was chosen and closes while the window waits: Start
// sends nothing and says why, before the meter could take some values and refuse others.
TEST_F(ParWriterTest, ASwitchClosedWhileTheWindowWaitsIsAskedAgainAtStart)
{
    SwitchOpen(true);
    const QString path = WriteFile({KV, VWUG_ROW});
    SetFloat(KV_R1, 5.0f);
    const long long writes = Count("writes");
    // Were it started, OK to the missing blacklist and Abort to the refused value.
    m_boxes.answers = {IDOK, IDABORT};
    const auto [started, status] = StartAfter(path, [this] { SwitchOpen(false); });
    EXPECT_FALSE(started);
    EXPECT_EQ(status, "Öffnen Sie bitte zunächst den Eichschalter");
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_FLOAT_EQ(Float(KV_R1), 5.0f);
}

// Another main window sets the meter's link to another device of the same version, or the
// meter answers with another serial number, while the writer waits: the list was made for
// the meter as it was, and neither Start nor the value after the one on its way sends more.
TEST_F(ParWriterTest, AListIsNotWrittenToAnotherDeviceBehindTheSameMeter)
{
    const QString changed = "Die Verbindung des USM führt jetzt zu einem anderen Gerät als dem, für das die Parameter "
                            "gelesen wurden, oder er meldet eine andere Seriennummer. Nicht gesendet: Parametrieren "
                            "erneut aufrufen, um sie für dieses Gerät zu lesen.";
    CParProtCore::ParList list;
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "VwUg", "0.4"));
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "Kv_R1", "1100"));
    CUSM::SetSerialNumberPrompt([](CUSM*, std::uint32_t) { return int(SERIAL_ANSWER_REPLACED); });
    ASSERT_TRUE(PollUntil([this] { return m_meter->GetSerialState() == SERIAL_CONFIRMED; }));
    const sUsmSettings link = m_meter->GetSettings();
    const std::uint32_t serial = m_meter->GetSerialNumber();
    struct sCase
    {
        const char* why;
        bool atStart;
        std::function<void()> change;
    };
    const sCase cases[] = {
        {"link set to unit 2 before Start", true,
         [&] {
             sUsmSettings other = link;
             other.unit = 2;
             AppCore()->UpdateUsmKeepingLimits(m_meter, other);
         }},
        {"another serial number before Start", true,
         [&] {
             ASSERT_EQ(m_sim.Command(QString("serial 1 %1").arg(serial + 1)), "ok");
             ASSERT_TRUE(PollUntil([&] { return m_meter->GetSerialNumber() == serial + 1; }));
         }},
        {"link set to unit 2 while the first value was on its way", false,
         [&] {
             sUsmSettings other = link;
             other.unit = 2;
             AppCore()->UpdateUsmKeepingLimits(m_meter, other);
         }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        AppCore()->UpdateUsmKeepingLimits(m_meter, link);
        ASSERT_EQ(m_sim.Command(QString("serial 1 %1").arg(serial)), "ok");
        ASSERT_TRUE(PollUntil([&] { return m_meter->GetSerialNumber() == serial && m_meter->IsDataValid(); }));
        for (const int unit : {1, 2}) {
            for (const int address : {KV_R1, KV_R1 + 1, VWUG, VWUG + 1})
                ASSERT_EQ(m_sim.Command(QString("set %1 %2 0").arg(unit).arg(address)), "ok");
        }
        const long long start = Count("writes");
        if (!c.atStart) {
            ASSERT_EQ(m_sim.Command("reply 300"), "ok");
        }
        // A failure of the value on its way is ignored: the next value meets the check.
        m_boxes.answers = {IDIGNORE};
        QString status;
        bool started = true;
        SetModalResponder([&](QDialog& dialog) {
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            if (c.atStart)
                c.change();
            writer.OnOK();
            started = writer.WasStarted();
            status = writer.GetStatusText();
            if (c.atStart)
                return int(QDialog::Rejected);
            EXPECT_TRUE(WaitUntil([&] { return Count("writes") == start + 1; }));
            c.change();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            return writer.result();
        });
        CDlgParWriter writer(nullptr, m_meter);
        writer.SetParameters(m_meter, list, "Kennlinie", EAct::CurveCorrection);
        writer.DoModal();
        ASSERT_EQ(m_sim.Command("reply 5"), "ok");
        EXPECT_EQ(started, !c.atStart);
        EXPECT_EQ(Count("writes"), start + (c.atStart ? 0 : 1));
        EXPECT_EQ(m_sim.Command("get 2 1117"), "value 0");
        EXPECT_EQ(m_sim.Command("get 1 1117"), "value 0");
        if (c.atStart) {
            EXPECT_EQ(status, changed);
        } else {
            // The value on its way may have been lost with the old link: it is then uncertain.
            EXPECT_TRUE(writer.GetMissesText().startsWith(
                "K-Faktor Richtung 1 (Kv_R1) – " + changed + "\nNicht geschrieben: K-Faktor Richtung 1 (Kv_R1)"))
                << writer.GetMissesText().toStdString();
        }
    }
    AppCore()->UpdateUsmKeepingLimits(m_meter, link);
    CUSM::SetSerialNumberPrompt(nullptr);
}

// Replayed, the meter's status word is the log's: the switch is asked of the live meter, both
// ways round.
TEST_F(ParWriterTest, TheCalibrationSwitchIsAskedOfTheLiveMeterWhileALogIsReplayed)
{
    CUsmValueTable log(m_meter);
    log.Init(10);
    log.SetNewestTime(1000);
    for (const bool liveOpen : {true, false}) {
        SCOPED_TRACE(liveOpen ? "open, the log's closed" : "closed, the log's open");
        SwitchOpen(liveOpen);
        log.Slot(SLOT_USE09STATUS).Push(liveOpen ? 0 : 0x8000);
        m_meter->SetLogSource(&log, 1000);
        ASSERT_EQ(m_meter->GetValue(SLOT_USE09STATUS, 0), liveOpen ? 0 : 0x8000);
        m_boxes.texts.clear();
        Answer(WriteFile({KV}));
        m_boxes.answers = {IDOK};
        const long long writes = Count("writes");
        CDlgParWriter writer(nullptr, m_meter);
        writer.DoModal();
        m_meter->SetLogSource(nullptr, 0);
        EXPECT_EQ(m_boxes.texts.contains("Öffnen Sie bitte zunächst den Eichschalter"), !liveOpen)
            << m_boxes.texts.join("|").toStdString();
        EXPECT_EQ(writer.WasCompleted(), liveOpen);
        EXPECT_EQ(Count("writes"), writes + (liveOpen ? 1 : 0));
    }
}

// The level is asked before each value: a user who logs down while the writer writes sends
// nothing more, and the window names what was not written and why.
TEST_F(ParWriterTest, ALogDownDuringTheWriteSendsNoFurtherValue)
{
    SwitchOpen(true);
    const QString path = WriteFiveColumnFile(Path("set.csv"), {"F-1;Druck;2.5;bar;Druck", "F-2;Temperatur;21.5;°C;TempC",
                                                               "F-8;Druck AGA 10;3.5;bar;AGA10Druck"});
    const long long start = Count("writes");
    ASSERT_EQ(m_sim.Command("reply 300"), "ok");
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.OnOK();
        // The first value is on its way when the user logs in as an operator.
        EXPECT_TRUE(WaitUntil([&] { return Count("writes") == start + 1; }));
        theApp.SetUser(USER_LEVEL_OPERATOR, "opuser");
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        return writer.result();
    });
    m_boxes.answers = {IDOK};
    CDlgParWriter writer(nullptr, m_meter);
    writer.DoModal();
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    EXPECT_EQ(Count("writes"), start + 1);
    EXPECT_EQ(writer.GetStatusText(), "Abgebrochen – nicht geschrieben: 2");
    EXPECT_EQ(writer.GetMissesText(),
              "Temperatur (TempC) – nicht gesendet: Schreiben braucht die Benutzerstufe Konfigurator, angemeldet ist "
              "Operator\nNicht geschrieben: Temperatur (TempC), Druck AGA 10 (AGA10Druck)");
    EXPECT_EQ(HistoryWith("USM parametrieren (set.csv)"),
              QStringList{"Nord-1: Druck (Druck) USM parametrieren (set.csv) neuer Wert: 2.5"});
    // Acknowledged after the logout, the value is the expert's who sent it.
    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList senders;
    for (const sUsmHistEntry& entry : history) {
        if (entry.msg.contains("(Druck)"))
            senders << entry.op;
    }
    EXPECT_EQ(senders, QStringList{"Xov Experte"});
}

// A write is kept before its request goes out: the journal as a kill would leave it holds
// the value on its way, which the next start records as not confirmed; once the meter
// answered, it holds nothing.
TEST_F(ParWriterTest, AValueOnItsWayIsKeptForAStartAfterAKill)
{
    SwitchOpen(true);
    CParProtCore::ParList list;
    ASSERT_TRUE(CParProtCore::AddParameter(list, m_meter, "Kv_R1", "1100"));
    const QString history = AppCore()->GetHistoryPath();
    // What a kill now would leave: the journal as it stands, as a gone process's.
    const auto killedNow = [&history] {
        const QDir folder = QFileInfo(history).dir();
        const QStringList journals = folder.entryList({"wynhist.csv.writing*"}, QDir::Files);
        EXPECT_EQ(journals.size(), 1) << journals.join(u' ').toStdString();
        const QString left = history + ".writing" + GoneProcessId() + "-0";
        EXPECT_TRUE(QFile::copy(folder.filePath(journals.value(0)), left));
        std::vector<sKeptWrite> kept;
        TakeInterruptedWrites(history, [&kept](const std::vector<sKeptWrite>& writes) {
            kept = writes;
            return true;
        });
        QFile::remove(left);
        return kept;
    };
    ASSERT_EQ(m_sim.Command("reply 1000"), "ok");
    const long long start = Count("writes");
    std::vector<sKeptWrite> onItsWay;
    SetModalResponder([&](QDialog& dialog) {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return Count("writes") == start + 1; }));
        onItsWay = killedNow();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        return writer.result();
    });
    CDlgParWriter writer(nullptr, m_meter);
    writer.SetParameters(m_meter, list, "Kennlinie", EAct::CurveCorrection);
    writer.DoModal();
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    EXPECT_TRUE(writer.WasCompleted());
    ASSERT_EQ(onItsWay.size(), 1u);
    EXPECT_EQ(onItsWay[0].meter, "Nord-1");
    EXPECT_EQ(onItsWay[0].op, "Xov Experte");
    EXPECT_EQ(onItsWay[0].line, "K-Faktor Richtung 1 (Kv_R1) Kennlinie neuer Wert: 1100 (vom USM nicht bestätigt)");
    EXPECT_TRUE(killedNow().empty());
    EXPECT_EQ(HistoryWith("Kennlinie"), QStringList{"Nord-1: K-Faktor Richtung 1 (Kv_R1) Kennlinie neuer Wert: 1100"});
}

} // namespace
