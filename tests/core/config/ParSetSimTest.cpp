// A meter's parameter set read from the simulator and written as a parameter file, an HTML
// and a PDF report, each read back by a reader of its own: Python's csv, xmllint and poppler.
#include "core/config/parsets/ParCompare.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/tables/lists/UsmValueGroups.h"
#include "core/tables/lists/ValueList.h"
#include "core/util/LangStrings.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"
#include "support/TimeBound.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <thread>

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");

class ParSetSimTest : public ParSimTest
{
protected:
    QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

TEST_F(ParSetSimTest, ParameterFileOfTheMeterReadsInPythonAndBack)
{
    CParProtCore prot;
    prot.SetMeter(m_meter);
    ASSERT_TRUE(prot.ReadFromMeter(true, nullptr, nullptr));
    const QString path = Path("Nord-1.csv");
    ASSERT_TRUE(prot.WriteParameterFile(path, true));
    prot.id.UnregisterAll();

    const QByteArray bytes = ReadAll(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression("^Quorvalent Configuration File v002 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "MatrixVersion 150");
    EXPECT_EQ(lines[2], "Koordinate;Name;Wert;Einheit;Makro;hexadezimal;Exakter Wert");
    for (const char* row : {"B-5;K-Faktor Richtung 1;1000.0000;Imp/m3;Kv_R1;0x447A0000;1000.000000",
                            "A-12;Kalibriereinheit Durchfluss;m3/h;;CalibUnitFlow;0x0000;0",
                            "A-4;Schleichmengengrenze;0.300;m/s;VwUg;0x3E99999A;0.300000",
                            "C-6;Messstellenname;QV-DEMO;;Messstelle;0x51562D44454D4F00000000000000000000000000;QV-DEMO"})
        EXPECT_TRUE(lines.contains(row)) << row << "\n" << lines.filter(QString(row).section(';', 0, 0) + ";").join("\n").toStdString();

    // An independent CSV reader sees the tag and version lines, then rows of seven fields.
    const sRunResult python = RunProgram(PYTHON, {"-c",
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), delimiter=';'))\n"
        "print(len(rows), sorted(set(len(r) for r in rows[2:])), rows[2][6])\n", path});
    ASSERT_EQ(python.exitCode, 0) << python.Transcript();
    EXPECT_EQ(python.Text().trimmed(), QString("%1 [7] Exakter Wert").arg(lines.size() - 1));

    // Read back: every row good, each from its line, and equal to itself.
    CParProtCore::ParList list;
    QString errors;
    ASSERT_TRUE(ReadParameterFile(m_meter, path, list, true, errors)) << errors.toStdString();
    ASSERT_EQ(static_cast<int>(list.size()), lines.size() - 4);
    EXPECT_EQ(list.front().line, 3);
    EXPECT_EQ(list.back().line, lines.size() - 2);
    EXPECT_EQ(CompareParameterSets(m_meter, list, list, false), "");
}

TEST_F(ParSetSimTest, HtmlReportIsEscapedAndReadsAsHtml)
{
    // "<b>&" in the site tag: two characters a register, the first in the low byte.
    for (const auto& [address, value] : {std::pair{MESSSTELLE, 0x623C}, {MESSSTELLE + 1, 0x263E}, {MESSSTELLE + 2, 0},
                                         {MESSSTELLE + 3, 0}})
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(address).arg(value)), "ok");
    WaitForCycles();
    CParProtCore prot;
    const QString path = Path("report.html");
    ASSERT_TRUE(prot.ReadAndExport(m_meter, PAR_EXPORT_HTML, path, true, nullptr, nullptr));
    EXPECT_EQ(prot.id.Count(), 0);

    const QString html = QString::fromUtf8(ReadAll(path).mid(3));
    EXPECT_TRUE(html.contains("<tr><td>C-6</td><td>Messstellenname</td><td>&lt;b&gt;&amp;</td><td>&nbsp;</td></tr>\r\n"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("<b>&"));
    EXPECT_TRUE(html.contains("<h3>Spalte B: Zähler</h3>"));
    EXPECT_TRUE(html.endsWith("</table></p>\r\n</body></html>"));
    // An HTML parser reads the value as text in its cell (it closes each paragraph before
    // the table, as HTML wants, and says so).
    EXPECT_EQ(pdftools::Run("xmllint", {"--html", "--xpath", "string(//tr[td[1]='C-6']/td[3])", path}).trimmed(), "<b>&");
    EXPECT_EQ(pdftools::Run("xmllint", {"--html", "--xpath", "count(//h3)", path}).trimmed(),
              QString::number(html.count("<h3>")));
}

// A group of the report is headed as the values screen heads it, in every language's
// texts; German, as ever, puts its "Spalte" before.
TEST_F(ParSetSimTest, TheReportsGroupsAreHeadedAsTheValuesScreenHeadsThem)
{
    QStringList groups;
    for (const auto& group : BuildUsmValueGroups(m_meter))
        groups << group->title.toHtmlEscaped();
    const QRegularExpression heading(QStringLiteral("<h3>(.*)</h3>"));
    for (const char* table : {"", "en_US", "es_ES", "pl_PL", "ru_RU"}) {
        SCOPED_TRACE(table);
        if (*table) {
            ASSERT_TRUE(LoadLanguageTable(QStringLiteral(QV_PROGRAM_DATA "/lang/") + QLatin1String(table)));
        }
        CParProtCore prot;
        const QString path = Path(QStringLiteral("report-%1.html").arg(QLatin1String(table)));
        const bool written = prot.ReadAndExport(m_meter, PAR_EXPORT_HTML, path, true, nullptr, nullptr);
        UnloadLanguageTable();
        ASSERT_TRUE(written);
        const QString html = QString::fromUtf8(ReadAll(path).mid(3));
        const QString before = *table ? QString() : QStringLiteral("Spalte ");
        int heads = 0;
        for (auto match = heading.globalMatch(html); match.hasNext(); ++heads) {
            const QString head = match.next().captured(1);
            EXPECT_TRUE(head.startsWith(before) && groups.contains(head.mid(before.size()))) << head.toStdString();
        }
        EXPECT_GT(heads, 1);
    }
}

TEST_F(ParSetSimTest, PdfReportStartsEveryPageWithAHeading)
{
    CParProtCore prot;
    const QString path = Path("report.pdf");
    ASSERT_TRUE(prot.ReadAndExport(m_meter, PAR_EXPORT_PDF, path, true, nullptr, nullptr));
    const int pages = pdftools::Info(path, "Pages").toInt();
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(pdftools::Info(path, "Page size").startsWith("595")) << pdftools::Info(path, "Page size").toStdString();
    const QString text = pdftools::Text(path);
    EXPECT_TRUE(text.contains("K-Faktor Richtung 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("1000.0000"));
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = pdftools::Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                                             "-layout", path, "-"});
        QStringList lines = pageText.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << page;
        EXPECT_TRUE(lines[0].trimmed().startsWith("Parameterprotokoll")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QString("Seite %1").arg(page))) << lines[1].toStdString();
        // The first line of the body names a group.
        EXPECT_TRUE(lines[2].trimmed().startsWith("Spalte ")) << page << ": " << lines[2].toStdString();
    }
}

TEST_F(ParSetSimTest, AReadEndsWithThePassThatBringsItsLastBlock)
{
    // Rounds of ten seconds: a read that looked again only after a round would take one.
    CParProtCore::SetPollTiming(3, std::chrono::milliseconds(TimeBoundMs(10000)));
    CParProtCore prot;
    prot.SetMeter(m_meter);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(prot.ReadFromMeter(true, nullptr, nullptr));
    EXPECT_LT(timer.elapsed(), TimeBoundMs(5000));
    prot.id.UnregisterAll();
}

// A read on a thread of its own, as the parameter check makes it, of a meter that answers
// again after a lost link: it ends once the meter is identified anew (at the tick), not as
// soon as its blocks answer; what it read before, the meter does not vouch for yet.
TEST_F(ParSetSimTest, AReadAfterALostLinkEndsOnceTheMeterIsIdentifiedAnew)
{
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    CModbusMaster* master = m_meter->GetMaster();
    ASSERT_TRUE(WaitUntil([master] { return !master->IsCommError(); }));
    CParProtCore prot;
    prot.SetMeter(m_meter);
    std::atomic<int> read{-1};
    std::thread reader([&] { read = prot.ReadFromMeter(true, nullptr, nullptr) ? 1 : 0; });
    // Passes that read every block of the set go by while the store is not polled.
    const std::uint64_t passes = master->Passes();
    EXPECT_TRUE(WaitUntil([&] { return master->Passes() > passes + 3 || read != -1; }));
    EXPECT_EQ(read.load(), -1);
    EXPECT_TRUE(PollUntil([&] { return read != -1; }));
    reader.join();
    EXPECT_EQ(read.load(), 1);
    EXPECT_TRUE(m_meter->IsDataValid());
    prot.id.UnregisterAll();
}

// A read of an identified meter is complete only while every value of its set is the
// meter's current one: not before each was read (the meter's other values, read all along,
// do not stand for the set's), and not once the meter has not answered for a second, though
// the link has not failed yet and each value was read before.
TEST_F(ParSetSimTest, AReadIsCompleteOnlyWhileEveryValueOfItsSetIsCurrent)
{
    // Replies held for seconds leave the link good and the meter identified.
    CModbusMaster* master = m_meter->GetMaster();
    master->SetTimeouts(PatientTimeouts());
    CParProtCore prot;
    prot.SetMeter(m_meter);
    // Slow enough that none of the set's blocks is read the moment it is registered; the
    // read, cancelled at once, says whether it had what it waits for when it began.
    ASSERT_EQ(m_sim.Command("delay 3000"), "ok");
    const std::atomic<std::uint8_t> cancel{1};
    EXPECT_FALSE(prot.ReadFromMeter(true, &cancel, nullptr));
    EXPECT_TRUE(m_meter->IsDataValid());

    ASSERT_EQ(m_sim.Command("delay 0"), "ok");
    ASSERT_TRUE(prot.ReadFromMeter(true, nullptr, nullptr));
    ASSERT_EQ(m_sim.Command("delay 3000"), "ok");
    ASSERT_TRUE(WaitUntil([master] { return !master->AnsweredWithin(MB_FRESH_ANSWER_MS); }));
    EXPECT_TRUE(m_meter->IsDataValid());
    EXPECT_TRUE(prot.id.IsUpdated());
    EXPECT_FALSE(IsReadComplete(m_meter, prot.id));

    ASSERT_EQ(m_sim.Command("delay 0"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return IsReadComplete(m_meter, prot.id); }));
    prot.id.UnregisterAll();
}

TEST_F(ParSetSimTest, ReadWithoutWindowGivesUpOrStopsAndReleasesItsRegistrations)
{
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    CParProtCore::SetPollTiming(3, std::chrono::milliseconds(50));
    CParProtCore prot;
    prot.SetMeter(m_meter);
    EXPECT_FALSE(prot.ReadFromMeter(true, nullptr, nullptr));
    EXPECT_EQ(prot.id.Count(), 0);

    // The cancel byte ends a read within a round.
    CParProtCore::SetPollTiming(200, std::chrono::milliseconds(TimeBoundMs(100)));
    std::atomic<std::uint8_t> cancel{1};
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(prot.ReadFromMeter(true, &cancel, nullptr));
    EXPECT_LT(timer.elapsed(), TimeBoundMs(100));
    EXPECT_EQ(prot.id.Count(), 0);
}

} // namespace
