// The inspection from start to end without windows: which pages show in which order, the
// reference log, the inspected log (an existing file, or a new recording that first saves
// the settings and needs a connected meter), and the report and log file it leaves.
#include "core/tables/LogTestSupport.h"
#include "core/tables/log/LogData.h"
#include "core/util/FileSizeLimit.h"
#include "ScriptedPages.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"

#include <QFile>

namespace {

constexpr int LOG_SECONDS = 20;

class InspectionProcedureTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        m_previousUserData = theApp.GetUserDataDir();
        ASSERT_TRUE(theApp.SetUserDataDir(Path("documents")));
        FillHistory(LOG_SECONDS, PlainSample);
        ASSERT_TRUE(CLogData::CreateFromUsm(&m_meter, LOG_SECONDS)->WriteFile(Path("old.log.csv")));
        // Every run starts with an existing log and no reference unless a test says otherwise.
        m_pages.start = [this](CInspectionSettings& s) {
            Existing(s, SOS_SOURCE_MANUAL);
            return PAGE_CONTINUE;
        };
    }
    void TearDown() override
    {
        theApp.SetUserDataDir(m_previousUserData);
        LogTest::TearDown();
    }

    void Existing(CInspectionSettings& s, int source)
    {
        s.log_mode = LOG_MODE_EXISTING;
        s.log_file_existing = Path("old.log.csv");
        s.pdf_file = Path("M1.pdf");
        s.log_file = Path("M1.log.csv");
        s.ref_mode = REF_MODE_NONE;
        s.aga10_sos_source = source;
        s.aga10_sos_manual = 400;
    }

    void Run() { RunInspectionProcedure(&m_meter, m_pages); }
    bool Made(const QString& name) const { return QFile::exists(Path(name)); }
    // Report and log file written, the report handed to the viewer.
    void ExpectReportAndLog()
    {
        EXPECT_TRUE(Made("M1.pdf"));
        EXPECT_TRUE(Made("M1.log.csv"));
        EXPECT_EQ(m_pages.opened, QStringList{Path("M1.pdf")});
        EXPECT_TRUE(m_pages.errors.isEmpty()) << m_pages.errors.join(u'\n').toStdString();
    }
    void ExpectNothingMade()
    {
        EXPECT_FALSE(Made("M1.pdf"));
        EXPECT_FALSE(Made("M1.log.csv"));
        EXPECT_TRUE(m_pages.opened.isEmpty());
    }

    CScriptedPages m_pages;
    QString m_previousUserData;
};

TEST_F(InspectionProcedureTest, OnlyTheProgramsCalculationShowsTheGasPage)
{
    for (int source : {SOS_SOURCE_MANUAL, SOS_SOURCE_PROGRAM, SOS_SOURCE_METER}) {
        SCOPED_TRACE(source);
        CScriptedPages pages;
        m_pages = pages;
        m_pages.start = [this, source](CInspectionSettings& s) {
            Existing(s, source);
            return PAGE_CONTINUE;
        };
        Run();
        EXPECT_EQ(m_pages.starts, 1);
        EXPECT_EQ(m_pages.gases, source == SOS_SOURCE_PROGRAM ? 1 : 0);
        EXPECT_EQ(m_pages.readEnds, 0);
        ExpectReportAndLog();
        // An existing log leaves no settings file; the log file is the log that was read.
        EXPECT_FALSE(Made("M1_isp.xml"));
        CLogData written(&m_meter);
        EXPECT_TRUE(written.ReadFile(nullptr, Path("M1.log.csv")));
        EXPECT_EQ(written.GetSampleCount(), LOG_SECONDS);
        QFile::remove(Path("M1.pdf"));
        QFile::remove(Path("M1.log.csv"));
    }
}

TEST_F(InspectionProcedureTest, BackReturnsToTheStartPageWhereTheSourceMayChange)
{
    // The calculation chosen first, then, back on the start page, the manual value: the gas
    // page does not show again.
    m_pages.start = [this](CInspectionSettings& s) {
        Existing(s, m_pages.starts == 1 ? SOS_SOURCE_PROGRAM : SOS_SOURCE_MANUAL);
        return PAGE_CONTINUE;
    };
    m_pages.gas = [](CInspectionSettings&) { return PAGE_BACK; };
    Run();
    EXPECT_EQ(m_pages.starts, 2);
    EXPECT_EQ(m_pages.gases, 1);
    ExpectReportAndLog();
}

TEST_F(InspectionProcedureTest, CancellingAPageEndsTheInspectionWithNothingWritten)
{
    const struct
    {
        const char* what;
        int startResult, gasResult, secondStartResult;
    } cases[] = {
        {"start page", 0, PAGE_CONTINUE, PAGE_CONTINUE},
        {"gas page", PAGE_CONTINUE, 0, PAGE_CONTINUE},
        {"start page after back", PAGE_CONTINUE, PAGE_BACK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedPages pages;
        m_pages = pages;
        m_pages.start = [&](CInspectionSettings& s) {
            Existing(s, SOS_SOURCE_PROGRAM);
            s.log_mode = LOG_MODE_NEW;
            return m_pages.starts == 1 ? c.startResult : c.secondStartResult;
        };
        m_pages.gas = [&](CInspectionSettings&) { return c.gasResult; };
        Run();
        ExpectNothingMade();
        EXPECT_FALSE(Made("M1_isp.xml"));
        EXPECT_EQ(m_pages.readEnds, 0);
    }
}

// The start page shows defaults in place of a damaged settings file: the user hears of it
// first, with the file and its copy, also when the run ends without a save. A file far
// larger than the program writes is refused unread, and the box says how large it is.
TEST_F(InspectionProcedureTest, ADamagedSettingsFileIsKeptAsideAndNamedBeforeTheStartPage)
{
    QByteArray huge = "<isp>";
    while (huge.size() < 2 * ISP_FILE_XML_LIMITS.maxBytes)
        huge += "<pressure>12</pressure>";
    huge += "</isp>";
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString reason; // before the damage, "<p>" for the path
    } cases[] = {
        {"cut", "<isp><pressure>12", ""},
        {"far too large", huge,
         "Die Datei <p> ist " + FileSizeText(huge.size())
             + " groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das Programm nicht (höchstens "
             + FileSizeText(ISP_FILE_XML_LIMITS.maxBytes) + ").\n\n"},
    };
    const QString path = Path("M1_isp.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path("M1_isp.xml.damaged"));
        m_boxes.texts.clear();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QStringList boxesAtStart;
        m_pages.start = [&](CInspectionSettings& s) {
            boxesAtStart = m_boxes.texts;
            EXPECT_EQ(s.pressure, 40.0);
            return 0;
        };
        Run();
        EXPECT_EQ(boxesAtStart, QStringList{QString(c.reason).replace("<p>", path) + "Die Datei " + path
                                            + " war beschädigt und konnte nicht gelesen werden. Sie wurde unverändert als "
                                            + Path("M1_isp.xml.damaged") + " aufbewahrt."});
        EXPECT_EQ(m_boxes.texts, boxesAtStart);
        QFile copy(Path("M1_isp.xml.damaged"));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        EXPECT_FALSE(Made("M1_isp.xml"));
    }
}

TEST_F(InspectionProcedureTest, ANewLogSavesTheSettingsFirstAndNeedsAConnectedMeter)
{
    m_pages.start = [this](CInspectionSettings& s) {
        Existing(s, SOS_SOURCE_MANUAL);
        s.log_mode = LOG_MODE_NEW;
        s.log_duration = 17;
        return PAGE_CONTINUE;
    };
    ASSERT_FALSE(m_meter.IsDataValid()); // no worker: no connection
    Run();
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "keine Verbindung zum USM\r\nÜberprüfen Sie die Modbusverbindung");
    EXPECT_EQ(m_pages.readEnds, 0);
    ExpectNothingMade();
    // The settings as the start page left them.
    CInspectionSettings saved(&m_meter);
    saved.Load();
    EXPECT_FALSE(saved.WasFileDamaged());
    EXPECT_EQ(saved.log_duration, 17);
    EXPECT_EQ(saved.aga10_sos_manual, 400);
}

// Settings saved for another meter body number (a meter of the same name on another site) are
// not used: the inspection starts from the defaults, says why once, and does not save over
// them, also when the other program saved them only while the start page was open.
TEST_F(InspectionProcedureTest, AnotherMetersSettingsAreNeitherUsedNorWrittenOverAndSaidOnce)
{
    m_meter.SetSerialNumber(4711);
    m_meter.SetSerialState(SERIAL_CONFIRMED);
    const QString path = Path("M1_isp.xml");
    const QByteArray others = "<isp messwerknr=\"2222\"><pressure>12.000000</pressure></isp>\n";
    const QString said = path + " hält die Prüfungseinstellungen der Messwerk Nummer 2222, nicht die des USM M1 "
                                "(Messwerk Nummer 4711): die Prüfung beginnt mit den Voreinstellungen, und die Datei "
                                "wird für diesen USM weder benutzt noch überschrieben.";
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "saved by the other program while the start page was open" : "there at the start");
        QFile::remove(path);
        m_boxes.texts.clear();
        const auto write = [&] {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(others);
        };
        if (!meanwhile)
            write();
        QStringList boxesAtStart;
        m_pages.start = [&](CInspectionSettings& s) {
            boxesAtStart = m_boxes.texts;
            EXPECT_EQ(s.pressure, 40.0);
            Existing(s, SOS_SOURCE_MANUAL);
            s.log_mode = LOG_MODE_NEW;
            s.pressure = 30;
            if (meanwhile)
                write();
            return PAGE_CONTINUE;
        };
        Run();
        EXPECT_EQ(boxesAtStart, meanwhile ? QStringList() : QStringList{said});
        EXPECT_EQ(m_boxes.texts, (QStringList{said, "keine Verbindung zum USM\r\nÜberprüfen Sie die Modbusverbindung"}));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), others);
    }
}

// The start page proposes "<meter>_<date>.pdf" and ".log.csv" when it opens; the other
// program's inspection of a meter of the same name may write both before this one does.
// Its files stay; this report and log take the next free names when they are written.
TEST_F(InspectionProcedureTest, TheProposedReportAndLogNeverReplaceFilesMadeMeanwhile)
{
    QString proposedPdf, proposedLog;
    m_pages.start = [&](CInspectionSettings& s) {
        proposedPdf = s.pdf_file;
        proposedLog = s.log_file;
        const QString pdf = s.pdf_file, log = s.log_file;
        Existing(s, SOS_SOURCE_MANUAL);
        s.pdf_file = pdf;
        s.log_file = log;
        for (const QString& path : {pdf, log}) {
            QFile other(path);
            EXPECT_TRUE(other.open(QIODevice::WriteOnly)) << path.toStdString();
            other.write("the other program's");
        }
        return PAGE_CONTINUE;
    };
    Run();
    ASSERT_TRUE(proposedPdf.endsWith(".pdf")) << proposedPdf.toStdString();
    ASSERT_TRUE(proposedLog.endsWith(".log.csv")) << proposedLog.toStdString();
    for (const QString& path : {proposedPdf, proposedLog}) {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), "the other program's") << path.toStdString();
    }
    const QString pdf = proposedPdf.chopped(4) + "_1.pdf";
    const QString log = proposedLog.chopped(8) + "_1.log.csv";
    EXPECT_EQ(m_pages.opened, QStringList{pdf});
    EXPECT_TRUE(pdftools::Text(pdf).contains("M1")) << pdftools::Text(pdf).toStdString();
    CLogData written(&m_meter);
    EXPECT_TRUE(written.ReadFile(nullptr, log));
    EXPECT_EQ(written.GetSampleCount(), LOG_SECONDS);
}

TEST_F(InspectionProcedureTest, AnUnreadableExistingLogEndsAfterTheReadersMessage)
{
    QFile bad(Path("old.log.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a log\r\n");
    bad.close();
    Run();
    EXPECT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts.value(0).contains(Path("old.log.csv"))) << m_boxes.texts.value(0).toStdString();
    ExpectNothingMade();
}

TEST_F(InspectionProcedureTest, ABadReferenceLogAsksWhetherToGoOnWithoutOne)
{
    QFile bad(Path("ref.log.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Quorvalent Log File V1\r\nbroken\r\n");
    bad.close();
    const auto withReference = [this](CInspectionSettings& s) {
        Existing(s, SOS_SOURCE_MANUAL);
        s.ref_mode = REF_MODE_LOG_FILE;
        s.ref_file = Path("ref.log.csv");
        return PAGE_CONTINUE;
    };
    m_pages.start = withReference;
    const QString question = QStringLiteral("ungültiger Referenzfile.\nTrotzdem weitermachen?");
    m_boxes.onBox = [&] { return m_boxes.texts.last() == question ? IDNO : IDOK; };
    Run();
    ASSERT_EQ(m_boxes.texts.size(), 2); // the reader's message, then the question
    EXPECT_EQ(m_boxes.texts[1], question);
    EXPECT_EQ(m_boxes.types[1] & MB_TYPEMASK, MB_YESNO);
    ExpectNothingMade();

    // Yes: the report without a reference says so.
    m_boxes.onBox = [&] { return m_boxes.texts.last() == question ? IDYES : IDOK; };
    CScriptedPages pages;
    m_pages = pages;
    m_pages.start = withReference;
    Run();
    ExpectReportAndLog();
    const QString text = pdftools::Text(Path("M1.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("keine"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ref.log.csv")));
}

} // namespace
