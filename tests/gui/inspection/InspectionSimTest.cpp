// The inspection as a new user runs it against the simulator: the program starts on a site
// of two simulated meters; the start page shows the meter's own AGA 10 result live with its
// status; the gas page reads the meter's pressure by the meter's catalogue version of the
// moment; "Prüfung durchführen" runs for each source, with new logs from the cache and live,
// an existing log, a bad reference answered Yes, a meter silent while its one-time values
// are read, and a meter that went away. Every report
// and log file is read back; the pages and a run's report go to build/gallery/inspection/.
#include "core/config/ParCheck.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/tables/log/LogData.h"
#include "gui/inspection/DlgInspectionWizardAgaInput.h"
#include "gui/inspection/DlgInspectionWizardAgaSettings.h"
#include "gui/inspection/DlgInspectionWizardFiles.h"
#include "gui/inspection/DlgInspectionWizardLimits.h"
#include "gui/inspection/DlgInspectionWizardPresetName.h"
#include "gui/inspection/DlgInspectionWizardReadEnd.h"
#include "gui/inspection/DlgInspectionWizardTransmitterCalibration.h"
#include "gui/inspection/WizardPage.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/ShotsFixture.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "support/MessageBoxCapture.h"
#include "support/ModalScript.h"
#include "support/PdfTools.h"
#include "support/UrlCatcher.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

namespace {

using Start = CDlgInspectionWizardFiles;

constexpr int CACHE_SECONDS = 5;
constexpr int LIVE_SECONDS = 3;
constexpr float SIM_AGA10VOS = 403.73f; // what the simulator's meter calculates

// One run of the inspection as the start page is filled in.
struct sRun
{
    const char* name = "";
    int sourceRadio = Start::IDC_SOS_AGA10;
    bool newLog = true;
    bool live = false;
    QString existingLog = {};
    int refRadio = Start::IDC_REF_NONE;
    QString refFile = {};
    bool iso = false;
};

class InspectionSim : public ProgramShots
{
protected:
    void SetUp() override
    {
        // The program of the test before ended with its last frame, which asks the event
        // loop to end: a loop of the application's own takes that request, so the read-end
        // page's loop does not.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ProgramShots::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(Gallery().mkpath(QStringLiteral("inspection")));
        m_meter = theApp.GetMeters().front();
        ASSERT_TRUE(WaitFor([this] { return m_meter->IsDataValid() && m_meter->GetSampleCount() > CACHE_SECONDS; }, 60000))
            << "the simulator's meter never answered";
    }

    QString Out(const char* name, const char* extension) const
    {
        return Path(QStringLiteral("out/%1%2").arg(QString::fromUtf8(name), QString::fromLatin1(extension)));
    }
    QString IspFile() const { return theApp.GetSettingsDir() + QStringLiteral("/USM 1_isp.xml"); }

    static void Save(QWidget& window, const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(Gallery().filePath(QStringLiteral("inspection/%1.png").arg(name))));
    }

    // Fills the start page as the run says and goes on; the gas page goes on, after choosing
    // ISO 20765 on its settings page when asked; the read-end page runs for real.
    int Answer(QDialog& dialog, const sRun& run)
    {
        if (auto* start = qobject_cast<Start*>(&dialog)) {
            start->Radio(run.newLog ? Start::IDC_LOG_NEW : Start::IDC_LOG_EXISTING)->click();
            start->Radio(run.live ? Start::IDC_LIVE : Start::IDC_CACHE)->click();
            start->Radio(run.sourceRadio)->click();
            start->Radio(run.refRadio)->click();
            start->Edit(Start::IDC_DURATION)->setText(QString::number(run.live ? LIVE_SECONDS : CACHE_SECONDS));
            start->Edit(Start::IDC_MANUAL_VALUE)->setText(QStringLiteral("402,5"));
            start->Edit(Start::IDC_REPORT_FILE)->setText(Out(run.name, ".pdf"));
            start->Edit(Start::IDC_LOG_FILE)->setText(Out(run.name, ".log.csv"));
            start->Edit(Start::IDC_EXISTING_FILE)->setText(run.existingLog);
            start->Edit(Start::IDC_REF_FILE)->setText(run.refFile);
            start->OnContinue();
            return start->result();
        }
        if (auto* gas = qobject_cast<CDlgInspectionWizardAgaInput*>(&dialog)) {
            if (run.iso)
                gas->OnSettings();
            gas->OnContinue();
            return gas->result();
        }
        if (auto* settings = qobject_cast<CDlgInspectionWizardAgaSettings*>(&dialog)) {
            settings->Method()->setCurrentIndex(SOS_METHOD_ISO20765);
            settings->OnOK();
            return settings->result();
        }
        if (auto* readEnd = qobject_cast<CDlgInspectionWizardReadEnd*>(&dialog)) {
            if (run.live)
                QTimer::singleShot(1500, readEnd, [readEnd] { Save(*readEnd, QStringLiteral("de-wizard-read-end-recording")); });
            return readEnd->exec();
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }

    void Run(const sRun& run)
    {
        CModalScript script([&](QDialog& dialog) { return Answer(dialog, run); });
        QFile::remove(IspFile());
        m_frame->OnCommand(CMD_INSPECTION);
    }

    // The run's report: two pages naming the speed of sound's source, handed to the viewer;
    // its log file reads back; a new log saved the settings first.
    void ExpectReportAndLog(const sRun& run, const QString& sourceText, int samples)
    {
        SCOPED_TRACE(run.name);
        const QString pdf = Out(run.name, ".pdf");
        ASSERT_TRUE(QFile::exists(pdf)) << m_boxes.join(u'|').toStdString();
        EXPECT_EQ(pdftools::Info(pdf, QStringLiteral("Pages")), "2");
        const QString text = pdftools::Text(pdf).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Quelle AGA10 SoS: ") + sourceText)) << text.toStdString();
        EXPECT_TRUE(m_urls.urls.contains(QUrl::fromLocalFile(pdf)));
        CLogData log(m_meter);
        EXPECT_TRUE(log.ReadFile(nullptr, Out(run.name, ".log.csv")));
        EXPECT_EQ(log.GetSampleCount(), samples);
        EXPECT_EQ(QFile::exists(IspFile()), run.newLog);
    }

    CUSM* m_meter = nullptr;
    CUrlCatcher m_urls;
};

TEST_F(InspectionSim, TheStartPageShowsTheMetersOwnResultAndItsStatusLive)
{
    CInspectionSettings settings(m_meter);
    settings.aga10_sos_source = SOS_SOURCE_METER;
    Start page(m_frame, settings);
    page.show();
    const auto shows = [&](int id, const QString& text) {
        return WaitFor([&] {
            page.OnTimer();
            return GetCtrlText(&page, id) == text;
        });
    };
    ASSERT_TRUE(shows(Start::IDC_METER_AGA10, QStringLiteral("403,73")));
    EXPECT_EQ(GetCtrlText(&page, Start::IDC_METER_AGA10_UNIT), "m/s");
    // (meter - AGA 10) * 100 / AGA 10, from the same second's values.
    const double m = m_meter->GetValue(SLOT_CM);
    EXPECT_EQ(GetCtrlText(&page, Start::IDC_DEVIATION), Sprintf(u"%.2f", (m - SIM_AGA10VOS) * 100 / SIM_AGA10VOS));

    ASSERT_EQ(m_sim.Command(QStringLiteral("aga10 1 status 0x0005")), "ok");
    EXPECT_TRUE(shows(Start::IDC_STATUS_LINE, QStringLiteral("Status AGA 10(F-9): Komponenten,Druck")));
    Save(page, QStringLiteral("de-wizard-start-meter-source"));
    ASSERT_EQ(m_sim.Command(QStringLiteral("aga10 1 status 0x0025")), "ok");
    EXPECT_TRUE(shows(Start::IDC_STATUS_LINE, QStringLiteral("Status AGA 10(F-9): 0025")));
    // A meter without a composition source calculates nothing: the source is shown instead.
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 506 0")), "ok");
    EXPECT_TRUE(shows(Start::IDC_STATUS_LINE, QStringLiteral("Quelle Zusammensetzung(F-4): Fest")));
    EXPECT_EQ(GetCtrlText(&page, Start::IDC_METER_AGA10), "");
}

// The meter's pressure and temperature go into the gas page's figure by the definitions of
// the meter's catalogue version now: the meter moves to versions of the test's own, made of
// its version (sharing its bit, so that its other definitions hold), one whose pressure is
// in psi at another register, one without pressure; then back.
TEST_F(InspectionSim, TheGasPageReadsThePressureByTheMetersCurrentVersion)
{
    using Gas = CDlgInspectionWizardAgaInput;
    // The parameter check reads the version's definitions on its own thread: it is done first.
    ASSERT_TRUE(WaitFor(
        [this] {
            const CParCheck* check = theApp.GetParCheck(m_meter);
            return check && !check->IsRunning() && check->GetStatus() != CParCheck::STATUS_NOT_CHECKED;
        },
        60000));
    CInspectionSettings settings(m_meter);
    settings.pt_source = PT_SOURCE_METER;
    Gas page(m_frame, settings);
    page.show();
    const auto calculatesIn = [&](int pressureUnit) {
        return WaitFor([&] {
            page.OnTimer();
            return page.LastCalculation().result == ESosResult::Ok && page.LastCalculation().pressureUnit == pressureUnit;
        });
    };
    ASSERT_TRUE(calculatesIn(PRESSURE_UNIT_BARA));
    EXPECT_EQ(GetCtrlText(&page, Gas::IDC_PRESSURE_UNIT), "bar");

    const CUSMWerte& shipped = *m_meter->GetUsmWerte();
    const int shippedNumber = m_meter->GetVersionNumber();
    const Cusewert* druck = shipped.FindByMacro(QStringLiteral("Druck"));
    ASSERT_NE(druck, nullptr);
    // A float the simulator holds at 0.3 and no window reads.
    Cusewert psi;
    psi.macro = druck->macro;
    psi.versionBits = shipped.versionBit;
    psi.reg = 3204;
    psi.count = 2;
    psi.type = TYPE_FLOAT;
    psi.coordLetters = druck->coordLetters;
    psi.coordNumber = druck->coordNumber;
    psi.format = druck->format;
    psi.units[0] = QStringLiteral("psi");
    for (int language = 0; language < kLanguageCount; ++language)
        psi.texts[language] = druck->texts[language];

    CMatrixCatalogue& catalogue = theApp.GetCatalogue();
    for (Cusewert* pressure : {&psi, static_cast<Cusewert*>(nullptr)}) {
        SCOPED_TRACE(pressure ? "in psi" : "without pressure");
        auto version = std::make_unique<CUSMWerte>(9999, QString());
        version->versionBit = shipped.versionBit;
        for (Cusewert* def : shipped) {
            if (Cusewert* kept = def == druck ? pressure : def)
                version->push_back(kept);
        }
        catalogue.versions.push_back(version.get());
        m_meter->SetMatrixVersion(9999);
        if (pressure) {
            EXPECT_TRUE(calculatesIn(PRESSURE_UNIT_PSIA));
            EXPECT_NEAR(page.LastCalculation().pressure, 0.3, 1e-6);
            EXPECT_EQ(GetCtrlText(&page, Gas::IDC_PRESSURE_UNIT), "psi");
        } else {
            // Nothing is calculated from a pressure the meter's version does not have.
            page.OnTimer();
            EXPECT_NE(page.LastCalculation().result, ESosResult::Ok);
            EXPECT_EQ(qobject_cast<CSparkColorEdit*>(FindCtrl(&page, Gas::IDC_PRESSURE))->text(), "");
            for (int id : {Gas::IDC_PRESSURE_UNIT, Gas::IDC_CALC, Gas::IDC_DEVIATION})
                EXPECT_EQ(GetCtrlText(&page, id), "") << id;
        }
        m_meter->SetMatrixVersion(shippedNumber);
        catalogue.versions.pop_back();
        EXPECT_TRUE(calculatesIn(PRESSURE_UNIT_BARA));
    }
}

// Every page and the first page of a run's report in German, English and Russian, named
// <language>-wizard-<page>.png.
struct sPagesLanguage
{
    int language;
    const char* code;
    const char* continueText;
};

class InspectionSimPages : public InspectionSim, public ::testing::WithParamInterface<sPagesLanguage>
{
protected:
    InspectionSimPages() { m_language = GetParam().language; }

    QString Name(const char* page) const
    {
        return QStringLiteral("%1-wizard-%2").arg(QString::fromLatin1(GetParam().code), QString::fromLatin1(page));
    }
};

TEST_P(InspectionSimPages, EveryPageAsTheUserSeesIt)
{
    CInspectionSettings settings(m_meter);
    settings.pt_source = PT_SOURCE_TYPED;
    {
        Start page(m_frame, settings);
        page.show();
        page.OnTimer();
        EXPECT_EQ(GetCtrlText(&page, Start::IDC_CONTINUE), QString::fromUtf8(GetParam().continueText));
        Save(page, Name("start"));
    }
    {
        CDlgInspectionWizardAgaInput page(m_frame, settings);
        page.show();
        EXPECT_TRUE(WaitFor([&] {
            page.OnTimer();
            return !GetCtrlText(&page, CDlgInspectionWizardAgaInput::IDC_DEVIATION).isEmpty();
        }));
        page.Presets()->setCurrentIndex(3);
        page.OnPresetChosen(3);
        Save(page, Name("gas-input"));
    }
    settings.c6_split = 1;
    settings.temperature_unit = 2; // K: shown and kept
    const std::vector<std::pair<QDialog*, const char*>> pages = {
        {new CDlgInspectionWizardAgaSettings(m_frame, settings), "gas-settings"},
        {new CDlgInspectionWizardPresetName(m_frame, QStringLiteral("Nordsee")), "preset-name"},
        {new CDlgInspectionWizardLimits(m_frame, settings), "limits"},
        {new CDlgInspectionWizardTransmitterCalibration(m_frame, settings), "calibration"},
    };
    for (const auto& [page, name] : pages) {
        page->show();
        Save(*page, Name(name));
        delete page;
    }

    // A run from the cache: the first page of its report as poppler draws it.
    const sRun run{.name = "report"};
    Run(run);
    const QString pdf = Out(run.name, ".pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << m_boxes.join(u'|').toStdString();
    const QString picture = Gallery().filePath(QStringLiteral("inspection/") + Name("report-page1"));
    pdftools::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                               QStringLiteral("-singlefile"), pdf, picture});
    EXPECT_TRUE(QFile::exists(picture + QStringLiteral(".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, InspectionSimPages,
                         ::testing::Values(sPagesLanguage{0, "de", "AGA10 Messwerte..."},
                                           sPagesLanguage{1, "en", "AGA10 values..."},
                                           sPagesLanguage{2, "ru", "Значения AGA10..."}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(InspectionSim, ANewUserRunsTheInspectionForEachSource)
{
    const sRun calculated{.name = "aga10-cache"};
    Run(calculated);
    ExpectReportAndLog(calculated, QStringLiteral("berechnet durch Quorvalent"), CACHE_SECONDS);

    const sRun iso{.name = "iso-live", .live = true, .iso = true};
    Run(iso);
    ExpectReportAndLog(iso, QStringLiteral("berechnet durch Quorvalent (ISO20765)"), LIVE_SECONDS);

    const sRun meter{.name = "meter-cache", .sourceRadio = Start::IDC_SOS_METER};
    Run(meter);
    ExpectReportAndLog(meter, QStringLiteral("berechnet durch USM"), CACHE_SECONDS);
    const QString report = Gallery().filePath(QStringLiteral("inspection/de-wizard-run-report"));
    pdftools::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                               Out(meter.name, ".pdf"), report});
    EXPECT_TRUE(QFile::exists(report + QStringLiteral("-1.png")));

    // The log just written, inspected again with a manual speed of sound: no settings file.
    const sRun existing{.name = "manual-existing",
                        .sourceRadio = Start::IDC_SOS_MANUAL,
                        .newLog = false,
                        .existingLog = Out(meter.name, ".log.csv")};
    Run(existing);
    ExpectReportAndLog(existing, QStringLiteral("manuelle Eingabe"), CACHE_SECONDS);
}

TEST_F(InspectionSim, ABadReferenceAnsweredYesGivesAReportWithoutReference)
{
    QFile bad(Path("out/bad.log.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("nonsense\r\n");
    bad.close();
    CMessageBoxCapture boxes;
    boxes.onBox = [&] { return boxes.texts.last().startsWith(QStringLiteral("ungültiger Referenzfile")) ? IDYES : IDOK; };
    const sRun run{.name = "bad-reference",
                   .sourceRadio = Start::IDC_SOS_METER,
                   .refRadio = Start::IDC_REF_LOG,
                   .refFile = Path("out/bad.log.csv")};
    Run(run);
    EXPECT_EQ(boxes.texts.size(), 2);
    ExpectReportAndLog(run, QStringLiteral("berechnet durch USM"), CACHE_SECONDS);
    EXPECT_TRUE(pdftools::Text(Out(run.name, ".pdf")).contains(QStringLiteral("keine")));
}

TEST_F(InspectionSim, CancellingTheRecordingLeavesOnlyTheSettingsFile)
{
    const sRun run{.name = "cancelled", .live = true};
    CModalScript script([&](QDialog& dialog) {
        if (auto* readEnd = qobject_cast<CDlgInspectionWizardReadEnd*>(&dialog)) {
            QTimer::singleShot(500, readEnd, &QDialog::reject);
            return readEnd->exec();
        }
        return Answer(dialog, run);
    });
    QFile::remove(IspFile());
    m_frame->OnCommand(CMD_INSPECTION);
    EXPECT_TRUE(QFile::exists(IspFile()));
    EXPECT_FALSE(QFile::exists(Out(run.name, ".pdf")));
    EXPECT_FALSE(QFile::exists(Out(run.name, ".log.csv")));
    EXPECT_TRUE(m_urls.urls.isEmpty());
}

TEST_F(InspectionSim, TheReadEndPageOfASilentMeterSaysSoAndEndsWhenTheMeterAnswersAgain)
{
    const QString silentRead = QStringLiteral("Zusätzliche USM-Daten lesen: der USM antwortet nicht.\r\n"
                                              "Das Lesen geht weiter, sobald er wieder antwortet.");
    const QString silentRecording = QStringLiteral("\r\nDer USM antwortet nicht: diese Sekunden haben keine Daten.");
    for (const int origin : {LOG_ORIGIN_CACHE, LOG_ORIGIN_LIVE}) {
        SCOPED_TRACE(origin);
        m_sim.Command(QStringLiteral("close"));
        m_sim.Command(QStringLiteral("drop"));
        ASSERT_TRUE(WaitFor([this] { return m_meter->GetValueStore()->IsLinkFailed(); }, 60000));
        CInspectionSettings settings(m_meter);
        settings.org_data = origin;
        settings.log_duration = LIVE_SECONDS;
        CDlgInspectionWizardReadEnd page(m_frame, settings);
        page.show();
        if (origin == LOG_ORIGIN_LIVE) {
            EXPECT_TRUE(page.Text().startsWith(QStringLiteral("Log Aufzeichnung läuft. Restdauer ")));
            EXPECT_TRUE(page.Text().endsWith(silentRecording)) << page.Text().toStdString();
            Save(page, QStringLiteral("de-wizard-read-end-recording-silent"));
        }
        // Nothing read yet: the page names every value it still lacks.
        ASSERT_TRUE(WaitFor([&] { return page.Text().startsWith(silentRead + QStringLiteral("\r\nNoch nicht gelesen (")); },
                            60000))
            << page.Text().toStdString();
        EXPECT_TRUE(page.Text().contains(QStringLiteral("Matrixversion, Prüfsumme Programm"))) << page.Text().toStdString();
        EXPECT_EQ(page.Progress()->value(), 0);
        Save(page, QStringLiteral("de-wizard-read-end-silent"));

        ASSERT_EQ(m_sim.Command(QStringLiteral("open")), "ok");
        EXPECT_TRUE(WaitFor([&] { return page.result() == QDialog::Accepted; }, 60000)) << page.Text().toStdString();
        EXPECT_EQ(page.Progress()->value(), 100);
        ASSERT_TRUE(WaitFor([this] { return !m_meter->GetValueStore()->IsLinkFailed(); }, 60000));
    }
}

TEST_F(InspectionSim, AMeterThatWentAwayGetsNoReport)
{
    m_sim.Command(QStringLiteral("close"));
    m_sim.Command(QStringLiteral("drop"));
    ASSERT_TRUE(WaitFor([this] { return !m_meter->IsDataValid(); }, 60000));
    const sRun run{.name = "gone", .sourceRadio = Start::IDC_SOS_MANUAL};
    Run(run);
    EXPECT_TRUE(m_boxes.contains(QStringLiteral("keine Verbindung zum USM\r\nÜberprüfen Sie die Modbusverbindung")));
    EXPECT_FALSE(QFile::exists(Out(run.name, ".pdf")));
    EXPECT_FALSE(QFile::exists(Out(run.name, ".log.csv")));
    EXPECT_TRUE(m_urls.urls.isEmpty());
    EXPECT_TRUE(QFile::exists(IspFile())); // saved before the connection was checked
}

} // namespace
