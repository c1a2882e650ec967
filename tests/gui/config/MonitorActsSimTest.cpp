// Every act that deletes, replaces or empties a file the program keeps, or writes into the
// meter, tried at Monitor, never logged in, against the simulator: the table's acts change
// nothing at all, and an act that needs no level keeps whatever it replaces (each file that
// was there still is, or its bytes are, kept aside under another name).
#include "ActsTestSupport.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/app/sites/SiteTree.h"
#include "support/IsolatedTrash.h"

namespace {

// The files of before (each "name digest") of which neither the file nor its bytes are among
// after's.
QStringList Lost(const QStringList& before, const QStringList& after)
{
    QStringList digests;
    for (const QString& file : after)
        digests << file.section(u' ', -1);
    QStringList lost;
    for (const QString& file : before) {
        if (!after.contains(file) && !digests.contains(file.section(u' ', -1)))
            lost << file.section(u' ', 0, -2);
    }
    return lost;
}

class MonitorActsSimTest : public ActsSimTest
{
protected:
    // The act of the run done at Monitor, with what it may change read before and after.
    sTry AtMonitor(const sActRun& run)
    {
        m_run = &run;
        m_standing = EStanding::AtItsLevel;
        m_told.clear();
        m_opened.clear();
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        ResetSettings();
        EnsureSecondMeter();
        m_boxes.texts.clear();
        m_boxes.types.clear();
        m_before = State();
        (this->*run.run)();
        WaitForAnswers();
        sTry result{*m_before, State(), theApp.GetUserLevel()};
        EndCase();
        return result;
    }

    // The meter's reference values hold a snapshot, as its own measuring unit took it.
    void MeterHasReferenceValues()
    {
        CUSM unit(m_meter->GetName(), m_meter->GetSerialNumber(), SERIAL_CONFIRMED);
        CUsmValueStore& store = *unit.GetValueStore();
        store.Init(20);
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            if (store.IsCyclicSlot(slot))
                store.Slot(slot).Push(slot == SLOT_VWK ? 1.0 : slot + 0.5);
        }
        unit.GetRefValues()->Update();
        ASSERT_TRUE(m_meter->GetRefValues()->Load());
        ASSERT_FALSE(m_meter->GetRefValues()->GetClass(11).empty);
    }

public:
    // The acts that need no level; the test's table reaches them through the fixture.

    // The meter answers with another meter body number, and the user says it was exchanged.
    void SerialNumberExchanged()
    {
        MeterHasReferenceValues();
        m_before = State();
        const std::uint32_t own = m_meter->GetSerialNumber(), other = own + 1;
        CUSM::SetSerialNumberPrompt([](CUSM*, std::uint32_t) { return int(SERIAL_ANSWER_REPLACED); });
        m_meter->CheckSerialNumber(other);
        EXPECT_TRUE(WaitUntil([&] { return m_meter->GetSerialNumber() == other; }));
        CUSM::SetSerialNumberPrompt(nullptr);
        EXPECT_TRUE(m_meter->GetRefValues()->GetClass(11).empty);
        EXPECT_TRUE(QFileInfo::exists(m_meter->GetRefValues()->GetFilePath() + u'.' + QString::number(own)));
    }

    // The site selector, before anyone logs in: another site with a meter removed.
    void RemoveSite()
    {
        const std::pair<QString, QByteArray> files[] = {
            {Path("Andere.xml"), "<site><usms><usm><name>Fremd</name><messwerknr>99</messwerknr></usm></usms></site>"},
            {Path("Fremd.ref.csv"), "Quorvalent Reference File Ver2.0\r\nMesswerkNr 99\r\n"},
            {theApp.GetSitesXmlPath(), "<sites><site name=\"Nord\"/><site name=\"Andere\"/></sites>"},
        };
        for (const auto& [path, bytes] : files) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        m_before = State();
        CDlgSiteSelector selector(nullptr, {});
        const auto items = selector.GetTree()->findItems("Andere", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        selector.GetTree()->setCurrentItem(items.first());
        static_cast<QPushButton*>(FindCtrl(&selector, CDlgSiteSelector::IDC_REMOVE))->click();
        selector.reject();
        EXPECT_FALSE(QFileInfo::exists(Path("Andere.xml")));
        EXPECT_FALSE(QFileInfo::exists(Path("Fremd.ref.csv")));
    }

    // USM settings > Export, into a new file.
    void Export()
    {
        m_before = State();
        auto dialog = UsmSettings(m_meter);
        m_nextFile = Path("inputs/export.xml");
        dialog->OnExport();
    }
};

TEST_F(MonitorActsSimTest, AtMonitorNoActDestroysOrReplacesWhatTheProgramKeeps)
{
    for (const sActRun& run : ACT_RUNS) {
        SCOPED_TRACE(run.name);
        const sTry t = AtMonitor(run);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(t.level, USER_LEVEL_MONITOR);
        // What the windows show aside, the act changed nothing.
        EXPECT_EQ(t.after.files, t.before.files);
        EXPECT_EQ(t.after.writes, t.before.writes);
        EXPECT_EQ(t.after.archives, t.before.archives);
        EXPECT_EQ(t.after.history, t.before.history);
        EXPECT_EQ(t.after.users, t.before.users);
        EXPECT_EQ(t.after.meters, t.before.meters);
    }

    // The acts that need no level. Each keeps what it replaces. The site list loses the
    // removed site's entry, which comes back with the site from the trash; the site file
    // takes the new meter body number, the old one kept in the name of the reference values
    // kept aside and in the history.
    const struct
    {
        const char* name;
        void (MonitorActsSimTest::*run)();
        QStringList mayLose;
    } free[] = {
        {"the serial-number question: exchanged", &MonitorActsSimTest::SerialNumberExchanged, {"Nord.xml"}},
        {"site selector: Remove", &MonitorActsSimTest::RemoveSite, {"sites.xml"}},
        {"USM settings: Export", &MonitorActsSimTest::Export, {}},
    };
    const CIsolatedTrash trash(Path("home-XXXXXX"));
    ASSERT_TRUE(trash.IsValid());
    for (const auto& act : free) {
        SCOPED_TRACE(act.name);
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        EnsureSecondMeter();
        m_before.reset();
        (this->*act.run)();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_before);
        WaitForAnswers();
        const sActState after = State();
        EndCase();
        for (const QString& lost : Lost(m_before->files, after.files))
            EXPECT_TRUE(act.mayLose.contains(lost)) << lost.toStdString();
        EXPECT_EQ(after.writes, m_before->writes);
        EXPECT_EQ(after.archives, m_before->archives);
        EXPECT_EQ(after.users, m_before->users);
        EXPECT_EQ(after.history.mid(0, m_before->history.size()), m_before->history);
    }
}

} // namespace
