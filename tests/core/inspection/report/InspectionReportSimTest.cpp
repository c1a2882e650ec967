// The demo: three meters of the simulator (a six-path meter, a three-path meter and a
// six-path meter in alarm) are recorded into logs, and each gets its two-page report, read
// back with poppler's tools. The reports, their logs and pictures of both pages go to
// build/gallery/inspection/; the logs there are what fixtures/ keeps.
#include "core/inspection/report/ReportColours.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "ReportTestSupport.h"
#include "support/PdfTools.h"

#include <QThread>

namespace {

constexpr int RECORDED_SECONDS = 8;

class InspectionReportSimTest : public ReportTest
{
protected:
    struct sMeter
    {
        QString name;
        int unit;
        std::unique_ptr<CUSM> usm;
    };

    void SetUp() override
    {
        ReportTest::SetUp();
        m_gallery.mkpath(QStringLiteral("."));
        // Units 1 and 3 six-path, unit 2 three-path; unit 3 in alarm.
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0",
                                 "--units", "1,2,3", "--threepath", "2"}));
        ASSERT_TRUE(m_sim.Command(QStringLiteral("alarm on 3")).startsWith(QLatin1String("ok")));
        for (auto [name, unit] : {std::pair{"Nord 6P", 1}, std::pair{"Süd 3P", 2}, std::pair{"Ost 6P Alarm", 3}})
            m_meters.push_back({QString::fromUtf8(name), unit, Connect(QString::fromUtf8(name), unit)});
    }

    void TearDown() override
    {
        for (sMeter& meter : m_meters)
            meter.usm->Stop();
        m_meters.clear();
        ReportTest::TearDown();
    }

    std::unique_ptr<CUSM> Connect(const QString& name, int unit)
    {
        auto meter = std::make_unique<CUSM>(name, 0, 0);
        sUsmSettings settings;
        settings.ipAddress = QStringLiteral("127.0.0.1");
        settings.tcpPort = m_sim.Port();
        settings.unit = static_cast<std::uint8_t>(unit);
        meter->ApplySettings(settings, false);
        sMbTimeouts patient;
        patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 3600 * 1000;
        meter->GetMaster()->SetTimeouts(patient);
        meter->GetMaster()->Start();
        meter->GetValueStore()->Restart();
        return meter;
    }

    bool AllSampling()
    {
        return WaitUntil([&] {
            for (sMeter& m : m_meters) {
                CUsmValueStore* store = m.usm->GetValueStore();
                store->Poll();
                if (store->GetState() != CUsmValueStore::STATE_SAMPLING || !store->Registrations().IsUpdated())
                    return false;
            }
            return true;
        });
    }

    // The simulator's values move once a real second: wait one, then the clock's second passes
    // and every meter takes its sample.
    void Record(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            QThread::msleep(1000);
            QCoreApplication::processEvents();
            Clock::Advance(1000);
            for (sMeter& m : m_meters)
                m.usm->GetValueStore()->Poll();
        }
    }

    // Writes the report into the gallery and both pages as pictures; checks what poppler reads.
    // The limits are the meter's own defaults, as a first inspection has them.
    void Publish(const QString& name, CUSM& meter, const CLogData& log, int refMode, const CLogData* reference)
    {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = m_gallery.filePath(name + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        CInspectionSettings settings(&meter);
        settings.ref_mode = refMode;
        settings.gcCal = m_settings->gcCal;
        settings.pCal = m_settings->pCal;
        settings.refgas = m_settings->refgas;
        CPdfInspectionReport report(&meter, log, reference, settings, m_calc, m_context);
        report.SetObserver(m_seen.Observer());
        report.SetHooks({{}, [](const QString& e) { ADD_FAILURE() << e.toStdString(); }, [](const QString&) {}});
        m_seen.all.clear();
        ASSERT_TRUE(report.Write(pdf));
        EXPECT_EQ(pdftools::Info(pdf, QStringLiteral("Pages")), "2");
        const QString text = pdftools::Text(pdf);
        for (const QString& t : {QStringLiteral("PRÜFPROTOKOLL"), meter.GetName(), QStringLiteral("Seite 1 von 2"),
                                 QStringLiteral("Seite 2 von 2")})
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        const QString prefix = m_gallery.filePath(name);
        pdftools::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf, prefix});
        EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("-1.png")));
        EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("-2.png")));
        EXPECT_TRUE(log.WriteFile(m_gallery.filePath(name + QStringLiteral(".log.csv"))));
    }

    CSimPeer m_sim;
    std::vector<sMeter> m_meters;
    QDir m_gallery{QStringLiteral(QV_GALLERY_DIR "/inspection")};
};

TEST_F(InspectionReportSimTest, RecordedMetersGiveBothLayoutsReadBackWhole)
{
    ASSERT_TRUE(AllSampling());
    for (sMeter& m : m_meters)
        m.usm->GetValueStore()->ReadStaticValues(0);
    // The three-path meter's reference: its log of the first seconds, kept as a file.
    Record(RECORDED_SECONDS / 2);
    // The six-path meter's reference database: its values of the first seconds.
    m_meters[0].usm->GetRefValues()->Update();
    ASSERT_TRUE(m_meters[1].usm->IsThreePath());
    ASSERT_FALSE(m_meters[0].usm->IsThreePath());
    const QString referencePath = m_gallery.filePath(QStringLiteral("report-3path-reference.log.csv"));
    ASSERT_TRUE(CLogData::CreateFromUsm(m_meters[1].usm.get(), RECORDED_SECONDS / 2)->WriteFile(referencePath));
    auto reference = std::make_unique<CLogData>(m_meters[1].usm.get());
    ASSERT_TRUE(reference->ReadFile(nullptr, referencePath));
    Record(RECORDED_SECONDS);

    // The speed of sound calculated for the inspection's gas and conditions.
    m_calc.composition = &m_settings->gu;
    m_calc.pressure = m_settings->pressure;
    m_calc.temperature = m_settings->temperature;
    m_calc.pressureText = m_calc.temperatureText = QStringLiteral("Eingabe in Quorvalent");
    m_calc.sourceText = QStringLiteral("berechnet durch Quorvalent");
    ASSERT_EQ(CalcAga10SpeedOfSound(m_calc), ESosResult::Ok);

    // A healthy six-path meter against its reference database: every section OK.
    const auto sixPath = CLogData::CreateFromUsm(m_meters[0].usm.get(), RECORDED_SECONDS);
    Publish(QStringLiteral("report-6path"), *m_meters[0].usm, *sixPath, REF_MODE_DATABASE, nullptr);
    EXPECT_TRUE(m_seen.Text(1, QStringLiteral("Zeit")));
    for (double bottom : {115.7, 150.0, 187.4})
        EXPECT_EQ(Status(bottom), REPORT_GREEN) << bottom;

    const auto threePath = CLogData::CreateFromUsm(m_meters[1].usm.get(), RECORDED_SECONDS);
    Publish(QStringLiteral("report-3path-refmode2"), *m_meters[1].usm, *threePath, REF_MODE_LOG_FILE, reference.get());
    EXPECT_TRUE(m_seen.Text(1, QStringLiteral("report-3path-reference.log.csv")));

    // In alarm path 2 has no signal: its performance of 0 is an alarm.
    const auto alarm = CLogData::CreateFromUsm(m_meters[2].usm.get(), RECORDED_SECONDS);
    Publish(QStringLiteral("report-6path-alarm"), *m_meters[2].usm, *alarm, REF_MODE_NONE, nullptr);
    EXPECT_EQ(Status(150), REPORT_RED);
    EXPECT_EQ(Cell(1, 55, 125.2, 73, 128.3).fill, REPORT_RED);
}

} // namespace
