// Writing parameter files and HTML reports of a meter whose values have not been read: rows
// of "???", the plausibility check that refuses such a file before touching the old one,
// the separator option, and the page breaks of the HTML report.
#include "core/app/AppCore.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/CommLog.h"
#include "support/MeterTestSupport.h"
#include "support/SmallDisk.h"

#include <QFile>

namespace {

constexpr int PARAMETERS_150 = 120; // values with a protection kind in version 150

class ParFileWriterTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0); // the German texts these cases expect, whatever ran before
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        m_meter->SetMatrixVersion(150);
    }

    void TearDown() override
    {
        AppCore()->Settings().csvTrennzeichen = false;
        MeterTest::TearDown();
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<CUSM> m_meter;
};

TEST_F(ParFileWriterTest, ValuesWithoutDataAreWrittenAsQuestionMarksAndReadBackAsBadRows)
{
    CParProtCore prot;
    prot.SetMeter(m_meter.get());
    prot.unattended = true;
    const QString path = Path("set.cfg");
    ASSERT_TRUE(prot.WriteParameterFile(path, true));
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_EQ(lines.size(), 3 + PARAMETERS_150 + 1);
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBFQuorvalent Configuration File v002 "));
    EXPECT_EQ(lines[1], "MatrixVersion 150\r");
    EXPECT_TRUE(lines.contains("B-5;K-Faktor Richtung 1;???;Imp/m3;Kv_R1;???;???\r"));
    // A unit from a selector without data is unknown too.
    EXPECT_TRUE(lines.contains("A-4;Schleichmengengrenze;???;???;VwUg;???;???\r"));
    EXPECT_EQ(lines.last(), "");

    CParProtCore::ParList list;
    QString errors;
    EXPECT_FALSE(ReadParameterFile(m_meter.get(), path, list, true, errors));
    EXPECT_TRUE(list.empty());
    // "???" is a text of its own: for the three texts of the set only the hexadecimal column
    // is wrong, and the message names it.
    constexpr int TEXTS_150 = 3;
    EXPECT_EQ(errors.count(": ungültiger Wert: ???\n"), PARAMETERS_150 - TEXTS_150);
    EXPECT_EQ(errors.count(": ungültiger Wert in der Spalte hexadezimal: ???\n"), TEXTS_150);
    EXPECT_TRUE(errors.contains("C-6;Messstellenname;???;;Messstelle;???;???: ungültiger Wert in der Spalte hexadezimal: ???\n"))
        << errors.toStdString();
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(ParFileWriterTest, ImplausibleValuesLeaveTheOldFileAsItWas)
{
    const QString path = Path("set.cfg");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    CParProtCore prot;
    prot.SetMeter(m_meter.get());
    EXPECT_FALSE(prot.WriteParameterFile(path, true));
    EXPECT_EQ(ReadAll(path), "old");
    // Values without data are no invalid numbers of the meter: the box names the missing link.
    EXPECT_EQ(m_boxes.texts, QStringList{"Keine Verbindung zum USM M1: Kommunikationsfehler (Modbus)\n" + path
                                         + " wurde nicht erzeugt."});

    // A folder that does not exist: the file cannot be made.
    CParProtCore unattended;
    unattended.SetMeter(m_meter.get());
    unattended.unattended = true;
    const QString nowhere = Path("missing/set.cfg");
    EXPECT_FALSE(unattended.WriteParameterFile(nowhere, true));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A parameter file that meets a full disk: the old file stays, and the warning names the
// file and the cause.
TEST_F(ParFileWriterTest, AFileThatMeetsAFullDiskIsKeptAndTheWarningSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.Path("set.cfg");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ClearCommLogAndQueue();
    CParProtCore prot;
    prot.SetMeter(m_meter.get());
    prot.unattended = true;
    disk.Fill();
    EXPECT_FALSE(prot.WriteParameterFile(path, true));
    EXPECT_EQ(ReadAll(path), "old");
    const std::optional<sLog> warning = TakeUserMessage();
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->text, FullDiskSaveMessage(path));
}

TEST_F(ParFileWriterTest, TheSeparatorOptionJoinsTheColumns)
{
    AppCore()->Settings().csvTrennzeichen = true;
    CParProtCore prot;
    prot.SetMeter(m_meter.get());
    prot.unattended = true;
    const QString path = Path("tab.csv");
    ASSERT_TRUE(prot.WriteParameterFile(path, true));
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[2], "Koordinate\tName\tWert\tEinheit\tMakro\thexadezimal\tExakter Wert\r");
}

TEST_F(ParFileWriterTest, HtmlGroupsBreakPagesByTheirEstimatedHeight)
{
    CParProtCore prot;
    prot.SetMeter(m_meter.get());
    const QString path = Path("report.html");
    ASSERT_TRUE(prot.WriteHtml(path, true));
    const QString html = QString::fromUtf8(ReadAll(path));
    ASSERT_TRUE(html.startsWith("\xEF\xBB\xBF<html><head>\r\n"));
    // A, B, C and D fit the first page (their estimate reaches 23 cm); F's 28 rows do not.
    EXPECT_TRUE(html.contains("<body>\r\n<p>\r\n<h3>Spalte A: Durchfluss</h3>")) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains("</table></p>\r\n<br><p>\r\n<h3>Spalte D: Status</h3>"));
    EXPECT_TRUE(html.contains("</table></p>\r\n<p style=\"page-break-before: always;\">\r\n<h3>Spalte F:"));
    EXPECT_TRUE(html.contains("<tr><td>A-12</td><td>Kalibriereinheit Durchfluss</td><td>???" "</td><td>&nbsp;</td></tr>"));
}

} // namespace
