// The background parameter check of a meter of the site against the simulator: it starts
// when the meter is identified, reports a missing or unreadable stored file, agrees with a
// new reference, sees a changed calibration parameter and nothing else, no longer stands once
// a calibration value was written or the stored set replaced, checks again when the meter is
// back after a lost link (also when a check ran across the outage), and stops at once.
#include "core/config/ParCheck.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/inspection/procedure/InspectionReportContext.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/ParameterSetNumber.h"
#include "core/ui/images/PngIds.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/CommLog.h"
#include "support/ParSimTestSupport.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

class ParCheckSimTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        ParSimTest::SetUp();
        m_check = theApp.GetParCheck(m_meter);
        ASSERT_NE(m_check, nullptr);
    }

    bool WaitDone()
    {
        return WaitUntil([this] { return !m_check->IsRunning(); });
    }

    void MakeReference()
    {
        CParProtCore prot;
        ASSERT_TRUE(prot.ReadAndExport(m_meter, PAR_EXPORT_PARFILE, MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet), true, nullptr, nullptr));
    }

    void CheckAgain()
    {
        ASSERT_TRUE(WaitDone());
        m_check->CheckAgain();
        ASSERT_TRUE(WaitDone());
    }

    CParCheck* m_check = nullptr;
};

TEST_F(ParCheckSimTest, IdentifiedMeterWithoutStoredFileEndsInError)
{
    // The identification started the check; the settings folder holds no stored file.
    ASSERT_TRUE(WaitUntil([this] { return m_check->GetStatus() == CParCheck::STATUS_ERROR; }));
    const QString path = Path("Nord-1.par.cfg");
    EXPECT_EQ(m_check->GetPath(), path);
    EXPECT_EQ(m_check->GetDetails(), "Konfigurationsfile " + path + " nicht vorhanden");
    EXPECT_EQ(m_check->GetStatusIcon(), IDP_STATE_ALARM);
    EXPECT_EQ(m_check->GetStatusColor(), 0x0000FFu);
    EXPECT_EQ(m_check->GetStatusText(), "Fehler!");
    // The automatic start runs once per meter object.
    m_check->Start();
    EXPECT_FALSE(m_check->IsRunning());
}

TEST_F(ParCheckSimTest, NewReferenceAgreesThenACalibrationParameterChanges)
{
    MakeReference();
    CheckAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();
    EXPECT_EQ(m_check->GetDetails(), "");
    EXPECT_EQ(m_check->GetSummary(), "Parametercheck erfolgreich. Keine Abweichungen.");
    EXPECT_EQ(m_check->GetStatusIcon(), IDP_STATE_OK);
    EXPECT_EQ(m_check->GetStatusColor(), 0x00BD84u);

    // A freely programmable value (kind 3) changes: still ok.
    SetFloat(VWUG, 0.5f);
    WaitForCycles();
    CheckAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();

    // A value under the calibration switch (kind 1) changes.
    SetFloat(KV_R1, 1200.0f);
    WaitForCycles();
    CheckAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_CHANGED);
    EXPECT_EQ(m_check->GetDetails(), "B-5 K-Faktor Richtung 1 (Kv_R1) : unterschiedliche Werte\r\n"
                                     "  aktuell\t\t: 1200.000000\r\n  \t\t: 0x44960000\r\n"
                                     "  Konfigurationsfile\t: 1000.000000\r\n  \t\t: 0x447A0000\r\n\r\n");
    EXPECT_EQ(m_check->GetStatusText(), "geändert!");
    // A report of 100 characters or more is not the status line.
    EXPECT_EQ(m_check->GetSummary(), "geändert!: Klicken Sie hier um weitere Informationen zu erhalten");
    EXPECT_EQ(m_check->GetStatusIcon(), IDP_STATE_ALARM);
    EXPECT_FALSE(m_check->IsStoredFileUnreadable());
}

// A result stands only for what it compared. A value under the calibration switch written
// through the gate, or a stored set that another program replaced, leaves the status (and the
// inspection report's configuration status) "not checked" until the check runs again; a freely
// programmable value leaves the result standing, and a result that stands is not made anew.
TEST_F(ParCheckSimTest, AResultNoLongerStandsOnceACalibrationValueIsWrittenOrTheStoredSetIsReplaced)
{
    const auto configStatus = [this] { return InspectionReportContext(m_meter).configStatusText; };
    const auto outdatedCheckedAgain = [this] {
        ASSERT_FALSE(m_check->IsRunning());
        m_check->CheckAgainIfOutdated();
        ASSERT_TRUE(WaitDone());
    };
    MakeReference();
    CheckAgain();
    ASSERT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();
    EXPECT_EQ(configStatus(), "ok");
    QString reason;

    ASSERT_TRUE(Write(*Def("VwUg"), "0.5", &reason)) << reason.toStdString();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK);
    m_check->CheckAgainIfOutdated();
    EXPECT_FALSE(m_check->IsRunning());

    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    ASSERT_TRUE(Write(*Def("Kv_R1"), "1200", &reason)) << reason.toStdString();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_NOT_CHECKED);
    EXPECT_EQ(m_check->GetStatusText(), "nicht geprüft");
    EXPECT_EQ(m_check->GetStatusIcon(), IDP_STATE_NODATA);
    EXPECT_EQ(m_check->GetSummary(), "nicht geprüft");
    EXPECT_EQ(configStatus(), "nicht geprüft");
    // 1200.0f, high word last as the meter keeps it.
    ASSERT_TRUE(WaitUntil([this] { return Count(qPrintable(QStringLiteral("get 1 %1").arg(KV_R1 + 1))) == 0x4496; }));
    outdatedCheckedAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_CHANGED) << m_check->GetDetails().toStdString();
    EXPECT_EQ(configStatus(), "geändert!");
    m_check->CheckAgainIfOutdated();
    EXPECT_FALSE(m_check->IsRunning());

    // Another program stores the meter's set as it is now.
    MakeReference();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_NOT_CHECKED);
    EXPECT_EQ(configStatus(), "nicht geprüft");
    outdatedCheckedAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();
    EXPECT_EQ(configStatus(), "ok");
}

TEST_F(ParCheckSimTest, AMeterBackAtItsStoredValuesAfterALostLinkIsCheckedAgain)
{
    MakeReference();
    SetFloat(KV_R1, 1200.0f);
    WaitForCycles();
    CheckAgain();
    ASSERT_EQ(m_check->GetStatus(), CParCheck::STATUS_CHANGED);

    // The meter restarts: the link goes, and the meter comes back with its stored values.
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_EQ(m_sim.Command("drop"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    SetFloat(KV_R1, 1000.0f);
    ASSERT_EQ(m_sim.Command("open"), "ok");
    EXPECT_TRUE(PollUntil([this] { return m_check->GetStatus() == CParCheck::STATUS_OK; }))
        << m_check->GetStatusText().toStdString() << "\n" << m_check->GetDetails().toStdString();
}

// The link is lost while a check reads the meter, and the meter comes back at its stored
// values: the check that ran across the outage is stopped and made anew, so that the result
// is the meter's after its return, not the read that the outage cut.
TEST_F(ParCheckSimTest, ACheckRunningWhileTheLinkIsLostIsMadeAnewWhenTheMeterIsBack)
{
    MakeReference();
    SetFloat(KV_R1, 1200.0f);
    WaitForCycles();
    CheckAgain();
    ASSERT_EQ(m_check->GetStatus(), CParCheck::STATUS_CHANGED);

    // Slow replies: reading the meter's parameters takes seconds.
    ASSERT_EQ(m_sim.Command("reply 200"), "ok");
    m_check->CheckAgain();
    ASSERT_TRUE(WaitUntil([this] { return m_check->GetDetails() == "lese aktuelle Konfiguration\r\n"; }));
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_EQ(m_sim.Command("drop"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    ASSERT_TRUE(m_check->IsRunning());
    SetFloat(KV_R1, 1000.0f);
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    ASSERT_EQ(m_sim.Command("open"), "ok");
    EXPECT_TRUE(PollUntil([this] { return m_check->GetStatus() == CParCheck::STATUS_OK; }))
        << m_check->GetStatusText().toStdString() << "\n" << m_check->GetDetails().toStdString();
}

TEST_F(ParCheckSimTest, UnreadableStoredFileIsAnErrorWithItsReason)
{
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    MakeReference();
    QFile reference(path);
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QByteArray made = reference.readAll();
    reference.close();
    // The rows start after the tag, version and header lines.
    qsizetype rows = 0;
    for (int line = 0; line < 3; ++line)
        rows = made.indexOf("\r\n", rows) + 2;
    const struct
    {
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"\xEF\xBB\xBFQuorvalent Configuration File v002 2026-12-14 10:00:00\r\nMatrixVersion 146\r\n",
         "Zeile 1\nfalsche Matrixversion"},
        {"garbage", "Zeile 1\nKein Parameterfile"},
        // The meter's own reference with every row listed twice.
        {made + made.mid(rows), " mehrfach aufgeführt"},
        {made + QByteArray(2 * PARAMETER_FILE_MAX_BYTES, '\n'),
         "Die Datei " + path + " ist " + FileSizeText(made.size() + 2 * PARAMETER_FILE_MAX_BYTES)
             + " groß und wurde nicht gelesen"},
    };
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        CheckAgain();
        EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_ERROR);
        EXPECT_TRUE(m_check->GetDetails().startsWith("analysiere Konfigurationsfile\r\n")) << m_check->GetDetails().toStdString();
        EXPECT_TRUE(m_check->GetDetails().contains(c.reason)) << m_check->GetDetails().toStdString();
        EXPECT_TRUE(m_check->IsStoredFileUnreadable());
    }
}

// The first check of a meter starts as it is identified, before its meter body number was read:
// the stored set is judged by the number the meter's own set names, never taken for the
// meter's because the meter's number is not known yet.
TEST_F(ParCheckSimTest, TheFirstCheckJudgesTheStoredSetByTheNumberTheMetersOwnSetNames)
{
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    MakeReference();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray own = file.readAll();
    file.close();
    ASSERT_EQ(ParameterSetNumber(own), 12345678u);
    QByteArray others = own;
    others.replace(";12345678;", ";22220002;");
    ASSERT_EQ(ParameterSetNumber(others), 22220002u);
    for (const bool othersSet : {true, false}) {
        SCOPED_TRACE(othersSet ? "another meter body number's set" : "the meter's own set");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(othersSet ? others : own);
        file.close();
        m_meter->SetSerialNumber(0);
        m_meter->SetSerialState(SERIAL_UNCONFIRMED);
        CheckAgain();
        if (othersSet) {
            EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_ERROR);
            EXPECT_EQ(m_check->GetDetails(), path + " hält die gespeicherte Konfiguration der Messwerk Nummer 22220002, "
                                                    "nicht die des USM Nord-1 (Messwerk Nummer 12345678): sie wird für "
                                                    "diesen USM weder verglichen noch ohne Rückfrage überschrieben.\r\n");
        } else {
            EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();
        }
    }
}

// A stored file of thousands of unknown macros: the details a click shows are its first
// lines and how many more, not a text that takes minutes to lay out.
TEST_F(ParCheckSimTest, DetailsOfAStoredFileOfThousandsOfBadRowsAreItsFirstLinesAndHowManyMore)
{
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    MakeReference();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    for (int i = 0; i < 5000; ++i)
        file.write(QByteArray("X-1;Fremd;1;;Unbekannt") + QByteArray::number(i) + ";0x0001;1\r\n");
    file.close();
    CheckAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_ERROR);
    const QString details = m_check->GetDetails();
    EXPECT_TRUE(details.contains(": Makro Unbekannt0 nicht gefunden\n")) << details.left(500).toStdString();
    EXPECT_FALSE(details.contains("Unbekannt4999")) << details.right(500).toStdString();
    EXPECT_LE(details.count(u'\n'), 200);
    EXPECT_TRUE(details.endsWith(" weitere Zeilen")) << details.right(200).toStdString();
}

TEST_F(ParCheckSimTest, MeterThatDoesNotAnswerTimesOutAndAStopEndsTheCheckAtOnce)
{
    MakeReference();
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    while (TakeUserMessage()) {
    }

    // A short time limit: the read gives up, and the user hears of it through the queue.
    CParProtCore::SetPollTiming(5, std::chrono::milliseconds(20));
    CheckAgain();
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_ERROR);
    EXPECT_EQ(m_check->GetDetails(), "lese aktuelle Konfiguration\r\nTimeout\r\n");
    const auto warning = TakeUserMessage();
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->source, "Nord-1");
    EXPECT_EQ(warning->text, "kann Parameter nicht auslesen\nÜberprüfen Sie die Modbusverbindung\n");

    // The usual limit of 20 s: stopping the meter ends the read at once, without a warning.
    CParProtCore::SetPollTiming(200, std::chrono::milliseconds(100));
    ASSERT_TRUE(WaitDone());
    // What the reads before this one told the user is queued by now; only the stopped read counts.
    while (TakeUserMessage()) {
    }
    m_check->CheckAgain();
    ASSERT_TRUE(WaitUntil([this] { return m_check->GetDetails() == "lese aktuelle Konfiguration\r\n"; }));
    QElapsedTimer timer;
    timer.start();
    m_check->WaitStop();
    // At once: far from the read's 20 s limit, however busy the machine.
    EXPECT_LT(timer.elapsed(), TimeBoundMs(3000));
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_ERROR);
    EXPECT_TRUE(m_check->GetDetails().endsWith("Timeout\r\n"));
    const auto told = TakeUserMessage();
    EXPECT_FALSE(told.has_value()) << told->source.toStdString() << ": " << told->text.toStdString();
}

} // namespace
