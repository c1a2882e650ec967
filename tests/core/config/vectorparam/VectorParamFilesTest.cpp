// The documentation file byte for byte with a fixed clock, its MD5 line checked by md5sum,
// the parameter file read back by the parameter-file reader, and targets that cannot be
// written.
#include "core/app/AppCore.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/config/vectorparam/VectorParamFiles.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/ToolRun.h"

#include <QFile>

namespace {

// Writes the documentation and parameter files from one prepared set of rows, items and header,
// then compares the bytes on disk. SetUp builds the meter first, because the items hold
// definitions looked up for that meter, and it stops the clock so that the title lines are
// predictable. The parameter file also goes through the reader, and its registers are compared
// with a direct conversion of the same text. The clock and the separator setting outlive a test,
// so TearDown puts both back.
class VectorParamFilesTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        m_meter->SetMatrixVersion(150);
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 7)));
        // Two statistical rows, three rows to write of which the meter knows two.
        m_statistical = CVectorRows(2);
        // The nine fields follow the column order of the file: name, value, unit, nominal value,
        // difference, upper and lower tolerance, status, comment.
        Fill(m_statistical, 0, {"Gehäusenummer", "4711", "", "4711", "", "", "", "", ""});
        Fill(m_statistical, 1, {"Pfadlänge Pfad 1", "300.05", "mm", "300.00", "0.05", "0.20", "-0.20", "OK", ""});
        m_write = CVectorRows(3);
        Fill(m_write, 0, {"PfadLaenge0", "300.05", "mm", "300.00", "0.05", "0.20", "-0.20", "OK", ""});
        Fill(m_write, 1, {"W0", "0.1382", "", "0.1382", "0.0000", "0.0001", "-0.0001", "OK", ""});
        // This row has no counterpart in m_items, so it shows up among the written rows but not in
        // the list of coordinates.
        Fill(m_write, 2, {"VektorKorrektur", "1", "", "", "", "", "", "OK", ""});
        // The item says 300.10 where the row says 300.05. The difference shows that the coordinate
        // list takes its values from the items and not from the rows.
        m_items = {{Def("PfadLaenge0"), "300.10", "mm"}, {Def("W0"), "0.1382", ""}};
        m_header = {"Huber", "05.03.2024", "12345678", "QV-S Standard", "4711", "/bodies/Body_4711.txt"};
    }

    void TearDown() override
    {
        Clock::Release();
        AppCore()->Settings().csvTrennzeichen = false;
        MeterTest::TearDown();
    }

    static void Fill(CVectorRows& rows, int row, const QStringList& fields)
    {
        for (int field = 0; field < fields.size(); ++field)
            rows.SetText(row, field, fields[field]);
    }

    const Cusewert* Def(const char* macro) const { return s_catalogue->FindByMacro(m_meter.get(), macro); }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a missing file fails the comparison of
        // bytes instead of stopping the helper.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray Md5Sum(const QString& path)
    {
        const sRunResult md5sum = RunProgram("md5sum", {path});
        EXPECT_EQ(md5sum.exitCode, 0) << md5sum.Transcript();
        // md5sum prints the digest as 32 hexadecimal digits and then the file name, which is cut
        // off here.
        return md5sum.output.left(32);
    }

    std::unique_ptr<CUSM> m_meter;
    CVectorRows m_statistical, m_write;
    std::vector<sVectorWriteItem> m_items;
    sVectorDocuHeader m_header;
};

TEST_F(VectorParamFilesTest, TheDocumentationFileAndItsDigest)
{
    const QString path = Path("docs/B1/Body_4711__Docu_5Mar24.LOG");
    ASSERT_TRUE(WriteDocumentationFile(m_meter.get(), path, m_statistical, m_write, m_items, m_header));
    const QByteArray bytes = ReadAll(path);
    // The text starts with the UTF-8 byte order mark and ends every line with CR LF. The byte
    // order mark counts towards the digest too.
    const QByteArray body = "\xEF\xBB\xBF"
                            "Quorvalent Documentation File v002 2024-03-05 14:22:07\r\n"
                            "\r\n"
                            "Prüfer :;Datum :;Messwerknummer :;Sensortyp:;Gehäusenummer :;Datei\r\n"
                            "Huber;05.03.2024;12345678;QV-S Standard;4711;/bodies/Body_4711.txt\r\n"
                            "\r\n"
                            "Name;Werte;Einheit;Sollwert;Differenz;+ Toleranz;- Toleranz;Status;Kommentar\r\n"
                            "Gehäusenummer;4711;;4711;;;;;\r\n"
                            "Pfadlänge Pfad 1;300.05;mm;300.00;0.05;0.20;-0.20;OK;\r\n"
                            "\r\n"
                            "PfadLaenge0;300.05;mm;300.00;0.05;0.20;-0.20;OK;\r\n"
                            "W0;0.1382;;0.1382;0.0000;0.0001;-0.0001;OK;\r\n"
                            "VektorKorrektur;1;;;;;;OK;\r\n"
                            "\r\n"
                            "MatrixVersion 150\r\n"
                            "Koordinate;Name;Wert;Einheit;Makro\r\n"
                            "L-20;Pfadlänge Pfad 1;300.10;mm;PfadLaenge0\r\n"
                            "L-8;Gewicht Pfad 1;0.1382;;W0\r\n";
    ASSERT_TRUE(bytes.startsWith(body)) << bytes.toStdString();
    const QByteArray tail = bytes.mid(body.size());
    // An empty line (2 bytes), "MD5: " (5), the digest (32) and the line end (2) make 41 bytes,
    // with nothing after them.
    ASSERT_EQ(tail.size(), 2 + 5 + 32 + 2);
    EXPECT_TRUE(tail.startsWith("\r\nMD5: "));
    EXPECT_TRUE(tail.endsWith("\r\n"));
    // Every byte before the empty line above the digest, checked by another program.
    const QString truncated = Path("truncated");
    QFile copy(truncated);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(body);
    // Closing writes out buffered bytes; md5sum runs as its own process and would otherwise read
    // an incomplete file.
    copy.close();
    // The digest starts at byte 7, after the line end and "MD5: ".
    EXPECT_EQ(tail.mid(7, 32), Md5Sum(truncated));
    // The digest cannot cover its own line, so the sum over the whole file has to be a different
    // one.
    EXPECT_NE(Md5Sum(truncated), Md5Sum(path));
}

TEST_F(VectorParamFilesTest, TheParameterFileReadsBackInBothSeparators)
{
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "TAB" : ";");
        // The setting is read from the shared application object and not passed to the writer, so
        // it must be set before the call.
        AppCore()->Settings().csvTrennzeichen = tab;
        const QString path = Path(tab ? "tab/Body__Param_5Mar24.CSV" : "Body__Param_5Mar24.CSV");
        ASSERT_TRUE(WriteParameterLog(m_meter.get(), path, m_items));
        QByteArray expected = "\xEF\xBB\xBFQuorvalent Configuration File v001 2024-03-05 14:22:07\r\nMatrixVersion 150\r\n"
                              "Koordinate;Name;Wert;Einheit;Makro\r\n"
                              "L-20;Pfadlänge Pfad 1;300.10;mm;PfadLaenge0\r\n"
                              "L-8;Gewicht Pfad 1;0.1382;;W0\r\n";
        // Neither the titles nor the values contain a semicolon, so replacing each one changes
        // separators only.
        if (tab)
            expected.replace(';', '\t');
        EXPECT_EQ(ReadAll(path), expected);
        CParProtCore::ParList list;
        QString errors;
        ASSERT_TRUE(ReadParameterFile(m_meter.get(), path, list, true, errors)) << errors.toStdString();
        // The entries are indexed below, so a wrong count has to end the test here.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].def->macro, "PfadLaenge0");
        EXPECT_EQ(list[0].value, "300.10");
        EXPECT_EQ(list[1].def->macro, "W0");
        std::uint16_t regs[kMaxRegisterCount] = {};
        // Converts the same text without the detour through the file. The first two registers must
        // then agree with those the reader stored.
        ASSERT_TRUE(Def("PfadLaenge0")->ParseToRegisters(m_meter.get(), "300.10", regs, true));
        ASSERT_TRUE(list[0].regs);
        EXPECT_EQ((*list[0].regs)[0], regs[0]);
        EXPECT_EQ((*list[0].regs)[1], regs[1]);
    }
    // Neither writing nor reading may have shown the user a message, in either round.
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(VectorParamFilesTest, ATargetThatCannotBeWrittenIsToldAndLeavesNothing)
{
    // A file where a folder should be: no folder can be made below it, not even by root.
    const QString blocker = Path("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QString param = blocker + "/sub/Body__Param_5Mar24.CSV";
    EXPECT_FALSE(WriteParameterLog(m_meter.get(), param, m_items));
    const QString docu = blocker + "/sub/Body__Docu_5Mar24.LOG";
    EXPECT_FALSE(WriteDocumentationFile(m_meter.get(), docu, m_statistical, m_write, m_items, m_header));
    // One message for each failed write, in the order of the calls. The assertion also protects
    // the two index accesses below.
    ASSERT_EQ(m_boxes.texts.size(), 2);
    // The comparison stops at the bracket, so the reason given after it may vary.
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Datei " + param + " konnte nicht gespeichert werden (")) << m_boxes.texts[0].toStdString();
    EXPECT_TRUE(m_boxes.texts[1].startsWith("Die Datei " + docu + " konnte nicht gespeichert werden ("))
        << m_boxes.texts[1].toStdString();
    // The file standing in the way must keep its content: a failed write may not replace it with a
    // folder.
    EXPECT_EQ(ReadAll(blocker), "x");
    EXPECT_FALSE(QFile::exists(param));
}

} // namespace
