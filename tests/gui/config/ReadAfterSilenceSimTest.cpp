// A report whose read waits for a meter that fell silent in the middle of it: once the meter
// answers again, the read goes on until the meter is identified anew and its values are
// current, and the report comes out whole. The device-data template and the parameter
// file, over TCP and over a serial line, against a simulator that answers after 200 ms.
#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/RuntimeLocale.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/ParProt.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/report/ReportWnd.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/PdfTools.h"
#include "support/UrlCatcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <iostream>

namespace {

// How long the meter stays silent, as a field engineer saw it.
constexpr int SILENCE_MS = 5000;

// One report route over one kind of link. The name becomes the end of the test's name, rtu picks
// the serial line instead of TCP, and fromTemplate picks the template's PDF instead of the
// parameter file.
struct sReport
{
    const char* name;
    bool rtu;
    bool fromTemplate;
};

// The test body and the modal responder work together through the members: the body sets m_reader
// and calls Answer before it starts a report, and the responder leaves behind the missing values,
// the share read and the running m_answeredAgain for the checks at the end.
class ReadAfterSilenceSimTest : public MeterTest, public ::testing::WithParamInterface<sReport>
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0);
        theApp.SetSiteName("Nord");
        m_programDir = theApp.GetProgramDir();
        theApp.SetProgramDir(QStringLiteral(QV_PROGRAM_DATA));
        theApp.SetUserDataDir(m_dir.path());
        QStringList arguments{"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt"};
        sUsmSettings settings;
        if (GetParam().rtu) {
            QV_REQUIRE_PEER(HaveProgram(QStringLiteral("socat")), "socat");
            // The pseudo-terminal pair has to exist before the simulator starts, because its first
            // end goes into the simulator's arguments; the meter opens the second.
            ASSERT_TRUE(m_ptys.Start());
            arguments << "--rtu" << m_ptys.First();
            settings.useTcp = false;
            settings.comPort = m_ptys.Second();
        } else {
            arguments << "--tcp" << "0";
        }
        ASSERT_TRUE(m_sim.Start(arguments));
        // The simulator was started with port 0, so the real port is known only once it runs.
        if (!GetParam().rtu) {
            settings.ipAddress = "127.0.0.1";
            settings.tcpPort = m_sim.Port();
        }
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Nord-1", 0, 0, false);
        // The application's tick, which samples the meter and identifies it anew.
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_meter->GetValueStore()->Poll(); });
        // The timer also fires inside a dialog's exec, so the meter is still polled while the
        // progress dialog is open.
        m_tick.start(100);
        ASSERT_TRUE(WaitUntil([this] { return m_meter->GetVersionNumber() == 150 && m_meter->IsDataValid(); }));
        // The delay is switched on only after the first identification, which thus runs without
        // it; the report's read is then slow enough to be interrupted part of the way.
        ASSERT_EQ(m_sim.Command("reply 200"), "ok");
    }

    void TearDown() override
    {
        SetModalResponder({});
        // The tick's lambda uses m_meter, so it has to stop before the meters are removed.
        m_tick.stop();
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetProgramDir(m_programDir);
        theApp.SetSiteName({});
        MeterTest::TearDown();
    }

    // Answers the file dialog and the template's question, silences the meter in the middle
    // of the read and lets it answer again; a list of missing values is kept.
    void Answer(const QString& path)
    {
        // Dialogs are told apart by class, and one of another class simply runs. The responder
        // holds this, which is why TearDown takes it out first.
        SetModalResponder([this, path](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            // The same name goes into all the line edits, whatever they ask; the finished PDF is
            // searched for it.
            if (auto* questions = qobject_cast<CUsrPdfDlg*>(&dialog)) {
                for (QLineEdit* field : questions->findChildren<QLineEdit*>())
                    field->setText("Meier");
                questions->accept();
                return questions->result();
            }
            if (auto* missing = qobject_cast<CReportWnd*>(&dialog)) {
                m_missing = missing->GetText();
                return int(QDialog::Accepted);
            }
            // The silence is played through before exec, so the read has to advance while
            // SilenceMidRead waits.
            if (auto* progress = qobject_cast<CDlgParReaderProgress*>(&dialog)) {
                SilenceMidRead(*progress);
                return progress->exec();
            }
            return dialog.exec();
        });
    }

    // A failed ASSERT leaves only this method; the responder still goes on to exec.
    // m_answeredAgain then stays invalid, which the test body checks at its end.
    void SilenceMidRead(CDlgParReaderProgress& progress)
    {
        progress.show();
        CMbId& id = m_reader->id;
        // Integer division: with a count of 90 the silence begins once 31 entries are updated, and
        // the share noted below is 3100 / 90 = 34 %.
        ASSERT_TRUE(WaitUntil([&] { return id.CountUpdated() > id.Count() / 3; }));
        ASSERT_EQ(m_sim.Command("noreply on"), "ok");
        m_shareAtSilence = id.CountUpdated() * 100 / id.Count();
        QElapsedTimer silence;
        silence.start();
        ASSERT_TRUE(WaitUntil([&] { return !progress.GetSilenceText().isEmpty(); }));
        // The time until the silence text appeared counts too: if it took 1200 ms, 3800 ms are
        // left to wait here.
        WaitUntil([&] { return silence.elapsed() >= SILENCE_MS; });
        ASSERT_EQ(m_sim.Command("noreply off"), "ok");
        m_answeredAgain.start();
    }

    CPtyPair m_ptys;
    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
    QTimer m_tick;
    QString m_programDir;
    QWidget m_window;
    // Points to the test body's local reader, so it may be used only while a report runs.
    CParProt* m_reader = nullptr;
    QString m_missing;
    int m_shareAtSilence = 0;
    QElapsedTimer m_answeredAgain;
};

TEST_P(ReadAfterSilenceSimTest, TheReportComesOutWholeOnceTheMeterAnswersAgain)
{
    CUrlCatcher opened;
    CParProt reader;
    // Must be set before the report starts, since SilenceMidRead reads the progress from this
    // reader's id.
    m_reader = &reader;
    if (GetParam().fromTemplate) {
        const QString pdf = Path("Geraetedaten Nord-1.pdf");
        Answer(pdf);
        reader.RunTemplateReport(&m_window, m_meter, QStringLiteral(QV_PROGRAM_DATA "/rpr_cust_de/Geraetedaten.rpr"));
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(m_missing, QString());
        // Line breaks and runs of spaces become single spaces, so "von Meier" is found even where
        // the PDF's text breaks between the two words.
        const QString text = pdftools::Text(pdf).simplified();
        EXPECT_TRUE(text.contains("von Meier")) << text.toStdString();
        EXPECT_FALSE(text.contains("###")) << text.toStdString();
    } else {
        const QString file = Path("par_Nord-1.csv");
        Answer(file);
        reader.SaveReport(&m_window, m_meter, true);
        ASSERT_TRUE(QFile::exists(file)) << m_boxes.texts.join(" | ").toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_FALSE(bytes.contains("???")) << bytes.constData();
        EXPECT_TRUE(bytes.contains(";K-Faktor Richtung 1;")) << bytes.constData();
    }
    // Only texts with one of these three parts count as a failure; other boxes may have appeared.
    const QStringList boxes = m_boxes.texts.filter(QRegularExpression("Verbindung|nicht auslesen|fehl"));
    EXPECT_EQ(boxes, QStringList());
    // The timer is invalid until started, so this fails if the progress dialog did not come up or
    // the silence was not played to its end.
    ASSERT_TRUE(m_answeredAgain.isValid()) << "the read was not silenced";
    std::cout << GetParam().name << ": silenced at " << m_shareAtSilence << " % for " << SILENCE_MS
              << " ms; the report was written " << m_answeredAgain.elapsed() << " ms after the meter answered again\n";
}

// Both report routes over both links; the name function makes the last part of the test's name,
// such as TemplateRtu.
INSTANTIATE_TEST_SUITE_P(Reports, ReadAfterSilenceSimTest,
                         ::testing::Values(sReport{"TemplateTcp", false, true}, sReport{"TemplateRtu", true, true},
                                           sReport{"ParameterFileTcp", false, false},
                                           sReport{"ParameterFileRtu", true, false}),
                         [](const ::testing::TestParamInfo<sReport>& info) { return std::string(info.param.name); });

} // namespace
