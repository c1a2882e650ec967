// The start page's check: each entry read in the page's order and stored as it reads, the
// message of the first faulty one, and what a log from the cache needs.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/wizard/StartPageValidation.h"
#include "core/meter/usm/Usm.h"
#include "core/util/ErrorText.h"
#include "support/MeterTestSupport.h"

#include <QDir>
#include <cerrno>

namespace {

// Runs ValidateStartPage on a set of entries that is valid as SetUp leaves it; each test spoils or
// switches single entries and then looks at the returned field and message and at what reached the
// settings. Check passes the entries, the number of cached samples and the settings on. The
// settings keep what earlier checks of the same test stored, so the order of the checks within a
// test matters.
class StartPageValidationTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        // The check refuses a path whose folder is missing, so the folders of the valid entries
        // have to exist. The files themselves are not created here.
        ASSERT_TRUE(QDir().mkpath(Path("reports")));
        ASSERT_TRUE(QDir().mkpath(Path("logs")));
        m_settings = std::make_unique<CInspectionSettings>(&m_meter);
        // A marker that no entry uses: a test can tell by it that the check left the log file
        // alone.
        m_settings->log_file = QStringLiteral("previous.log.csv");
        m_entries.duration = QStringLiteral("10");
        m_entries.manualSos = QStringLiteral("401,5");
        m_entries.reportPath = Path("reports/M1.pdf");
        m_entries.newLogPath = Path("logs/M1.log.csv");
        m_entries.existingLogPath = Path("logs/old.log.csv");
        m_entries.refPath = Path("logs/ref.log.csv");
    }

    // The default of 3600 samples exceeds the valid durations used with it, so the cache's length
    // matters only where a test passes a smaller number.
    sStartPageCheck Check(int samples = 3600) { return ValidateStartPage(m_entries, samples, *m_settings); }

    // Declared before the settings, which hold a pointer to it, and so destroyed after them.
    CUSM m_meter{"M1", 0, 0};
    std::unique_ptr<CInspectionSettings> m_settings;
    sStartPageEntries m_entries;
};

TEST_F(StartPageValidationTest, ValidEntriesAreAllStored)
{
    m_entries.duration = QStringLiteral("60");
    m_entries.cacheOrigin = false;
    m_entries.sosSource = SOS_SOURCE_MANUAL;
    // The reference path is checked only in this mode.
    m_entries.refMode = REF_MODE_LOG_FILE;
    m_entries.showAgaInput = false;
    ASSERT_TRUE(Check().Ok());
    EXPECT_EQ(m_settings->log_duration, 60);
    EXPECT_EQ(m_settings->log_mode, LOG_MODE_NEW);
    EXPECT_EQ(m_settings->org_data, LOG_ORIGIN_LIVE);
    EXPECT_EQ(m_settings->aga10_sos_source, SOS_SOURCE_MANUAL);
    // The entry "401,5" is read with a decimal comma. The value has an exact binary form, so the
    // comparison needs no tolerance.
    EXPECT_EQ(m_settings->aga10_sos_manual, 401.5);
    EXPECT_FALSE(m_settings->show_aga_input);
    EXPECT_EQ(m_settings->pdf_file, Path("reports/M1.pdf"));
    EXPECT_EQ(m_settings->pdf_dir, Path("reports"));
    EXPECT_EQ(m_settings->log_file, Path("logs/M1.log.csv"));
    EXPECT_EQ(m_settings->log_dir, Path("logs"));
    EXPECT_EQ(m_settings->ref_mode, REF_MODE_LOG_FILE);
    EXPECT_EQ(m_settings->ref_file, Path("logs/ref.log.csv"));
    // The path of the existing log is stored too, although a new log was chosen.
    EXPECT_EQ(m_settings->log_file_existing, Path("logs/old.log.csv"));
}

TEST_F(StartPageValidationTest, ALogFromTheCacheNeedsTheSecondsTheMeterHasTaken)
{
    m_entries.duration = QStringLiteral("600");
    // A new log from the cache is the starting choice of the entries; 600 s wanted against 300 s
    // taken is refused.
    const sStartPageCheck check = Check(300);
    EXPECT_EQ(check.field, EStartPageField::Duration);
    EXPECT_EQ(check.message, "Im Moment sind nur 300 s im Cache");
    // The 10 is what fresh settings hold, not the fixture's entry "10", which this test replaced
    // before its first check.
    EXPECT_EQ(m_settings->log_duration, 10); // nothing stored
    // Live, or an existing log, records what it needs.
    m_entries.cacheOrigin = false;
    EXPECT_TRUE(Check(300).Ok());
    // Back to the cache, so that only the choice of an existing log can explain why 600 s now
    // pass.
    m_entries.cacheOrigin = true;
    m_entries.newLog = false;
    EXPECT_TRUE(Check(300).Ok());
    EXPECT_EQ(m_settings->log_duration, 600);
}

TEST_F(StartPageValidationTest, EachFaultyEntryNamesItsLabel)
{
    // Nothing creates the folder "nowhere", so the path fails at its folder and not at its file.
    const auto missing = Path("nowhere/file");
    // A path names itself and why it names no file.
    const QString why = QStringLiteral(": ") + missing + u'\n' + Path("nowhere") + QStringLiteral(": ") + FileErrorText(ENOENT);
    // Each case spoils one entry and, where needed, first switches on the choice that makes the
    // check look at it: the manual value counts only for the manual source, the reference path
    // only with a reference log. An empty report path gives the bare message, as there is no path
    // to name; a path in a missing folder adds the two lines of why.
    const struct
    {
        std::function<void(sStartPageEntries&)> change;
        EStartPageField field;
        QString message;
    } cases[] = {
        {[](auto& e) { e.duration = QStringLiteral("0"); }, EStartPageField::Duration, QStringLiteral("Log Dauer ungültig")},
        {[](auto& e) { e.duration = QStringLiteral("zehn"); }, EStartPageField::Duration, QStringLiteral("Log Dauer ungültig")},
        {[](auto& e) { e.sosSource = SOS_SOURCE_MANUAL, e.manualSos = QStringLiteral("x"); }, EStartPageField::ManualSos,
         QStringLiteral("SoS manuelle Eingabe ungültig")},
        {[](auto& e) { e.reportPath.clear(); }, EStartPageField::ReportPath, QStringLiteral("Prüfprotokoll (.pdf) ungültig")},
        {[&](auto& e) { e.reportPath = missing; }, EStartPageField::ReportPath, "Prüfprotokoll (.pdf) ungültig" + why},
        {[&](auto& e) { e.newLogPath = missing; }, EStartPageField::NewLogPath, "Logfile (.log.csv) ungültig" + why},
        {[&](auto& e) { e.refMode = REF_MODE_LOG_FILE, e.refPath = missing; }, EStartPageField::RefPath,
         "existierender Log File ungültig" + why},
        {[&](auto& e) { e.newLog = false, e.existingLogPath = missing; }, EStartPageField::ExistingLogPath,
         "bestehender Logfile ungültig" + why},
    };
    for (const auto& c : cases) {
        // The entries are put back after each case, so a failure comes from that case's change
        // alone. The settings are not put back, which does no harm here because only the field and
        // the message are compared.
        sStartPageEntries saved = m_entries;
        c.change(m_entries);
        const sStartPageCheck check = Check();
        EXPECT_EQ(check.field, c.field) << c.message.toStdString();
        EXPECT_EQ(check.message, c.message);
        m_entries = saved;
    }
}

TEST_F(StartPageValidationTest, EntriesBeforeAFaultyOneStayStoredAndUnusedPathsAreNotChecked)
{
    // An unreadable manual value matters only for the manual source; a bad new-log path
    // only for a new log, and the previous one stays.
    m_entries.manualSos = QStringLiteral("x");
    // Turns off the need for newLogPath, while refPath goes unread because the reference mode is
    // not that of a log file. Both paths lie in a missing folder and would fail if they were
    // checked.
    m_entries.newLog = false;
    m_entries.newLogPath = Path("nowhere/new.log.csv");
    m_entries.refPath = Path("nowhere/ref.log.csv");
    ASSERT_TRUE(Check().Ok());
    // Still the marker from SetUp.
    EXPECT_EQ(m_settings->log_file, "previous.log.csv");
    EXPECT_EQ(m_settings->log_mode, LOG_MODE_EXISTING);

    // A report path in a missing folder fails after the duration and source were stored.
    m_entries.duration = QStringLiteral("30");
    m_entries.sosSource = SOS_SOURCE_METER;
    m_entries.reportPath = Path("nowhere/M1.pdf");
    // The order of the page shows here: duration and source come before the report path, so both
    // are stored although the check as a whole fails.
    EXPECT_EQ(Check().field, EStartPageField::ReportPath);
    EXPECT_EQ(m_settings->log_duration, 30);
    EXPECT_EQ(m_settings->aga10_sos_source, SOS_SOURCE_METER);
    // The faulty path itself is not stored, even though the entries before it are.
    EXPECT_NE(m_settings->pdf_file, Path("nowhere/M1.pdf"));
}

} // namespace
