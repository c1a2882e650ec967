// The table of acts, each against the simulator as its user does it: at its level it goes
// through; a level below, a log-down in another window once its window was open, and a user
// removed, lowered or given a new password (or a level password changed) by another program
// meanwhile change nothing at all, and the window says why, naming what changed in the user
// list; the program falls back to the level the user still has.
#include "ActsTestSupport.h"
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/usm/MeterFiles.h"

namespace {

// What the act says when the level is too low, and what changed in the user list first; each
// with the sentences that may say it (a write refused by the gate says it of the value).
std::vector<QStringList> Reasons(const ActsSimTest::sActRun& run, EStanding standing, int levelNow)
{
    const int level = ActLevel(run.act);
    std::vector<QStringList> reasons;
    const QString name = level == USER_LEVEL_EXPERT ? "eva" : "karl";
    const QString monitor = UserLevelName(USER_LEVEL_MONITOR);
    switch (standing) {
    case EStanding::Removed: reasons.push_back({Sprintf(LoadLangString(IDS_USER_REMOVED_ELSEWHERE), name, monitor)}); break;
    case EStanding::Lowered:
        reasons.push_back({Sprintf(LoadLangString(IDS_USER_LOWERED_ELSEWHERE), name, UserLevelName(level - 1),
                                   UserLevelName(level - 1))});
        break;
    case EStanding::NewPassword:
        reasons.push_back({Sprintf(LoadLangString(IDS_USER_REPASSWORDED_ELSEWHERE), name, monitor)});
        break;
    case EStanding::LevelPasswordChanged:
        reasons.push_back({Sprintf(LoadLangString(IDS_LEVEL_PASSWORD_CHANGED_ELSEWHERE), UserLevelName(level), monitor)});
        break;
    default: break;
    }
    QStringList needed;
    for (unsigned sentence : ActRow(run.act).writesMeter ? std::vector<unsigned>{IDS_WRITE_LEVEL_TOO_LOW, IDS_WRITE_LEVEL_NEEDED}
                                                         : std::vector<unsigned>{IDS_ACT_LEVEL_TOO_LOW})
        needed << Sprintf(LoadLangString(sentence), UserLevelName(level), UserLevelName(levelNow));
    reasons.push_back(needed);
    return reasons;
}

// The level the user has after the act.
int LevelAfter(EStanding standing, int level)
{
    switch (standing) {
    case EStanding::AtItsLevel: return level;
    case EStanding::LevelBelow:
    case EStanding::Lowered: return level - 1;
    default: return USER_LEVEL_MONITOR;
    }
}

TEST_F(ActsSimTest, EveryActChangesNothingUnlessTheUserHasItsLevelAtTheActAsTheUserListHoldsItThen)
{
    // Every act of the table has a run.
    for (const sActRow& row : ACTS)
        EXPECT_TRUE(std::any_of(std::begin(ACT_RUNS), std::end(ACT_RUNS), [&](const sActRun& run) { return run.act == row.act; }))
            << row.name;
    const struct
    {
        EStanding standing;
        const char* name;
    } standings[] = {
        {EStanding::LevelBelow, "a level below"},
        {EStanding::LoggedDown, "logged down in another window"},
        {EStanding::Removed, "removed by another program"},
        {EStanding::Lowered, "lowered by another program"},
        {EStanding::NewPassword, "given a new password by another program"},
        {EStanding::LevelPasswordChanged, "the level password changed by another program"},
        // Last: the act goes through and may leave nothing to change for the others.
        {EStanding::AtItsLevel, "at its level"},
    };
    for (const sActRun& run : ACT_RUNS) {
        SCOPED_TRACE(run.name);
        for (const auto& s : standings) {
            SCOPED_TRACE(s.name);
            const int level = ActLevel(run.act);
            const sTry t = Try(run, s.standing);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(t.level, LevelAfter(s.standing, level));
            if (s.standing == EStanding::AtItsLevel) {
                EXPECT_NE(t.after, t.before);
                EXPECT_FALSE(Told().contains(LoadLangString(IDS_ACT_LEVEL_TOO_LOW).section(u'%', 0, 0)))
                    << Told().toStdString();
                continue;
            }
            EXPECT_EQ(t.after, t.before);
            const bool locks = (run.locks == LOCKS_BELOW && s.standing == EStanding::LevelBelow)
                || (run.locks == LOCKS_ON_LOG_DOWN
                    && (s.standing == EStanding::LevelBelow || s.standing == EStanding::LoggedDown));
            if (locks)
                continue;
            for (const QStringList& reason : Reasons(run, s.standing, t.level)) {
                EXPECT_TRUE(std::any_of(reason.begin(), reason.end(), [this](const QString& r) { return Told().contains(r); }))
                    << "missing: " << reason.join(" or ").toStdString() << "\nin: " << Told().toStdString();
            }
        }
    }
}

// The write gate asks each value at its act: a user removed by another program while the
// parameter writer is on its way writes the values before, not the values after.
TEST_F(ActsSimTest, TheGateRefusesTheValuesAfterTheUserWasRemovedMidWay)
{
    const QString path = Path("inputs/two.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFQuorval Configuration File\r\nKoordinate;Name;Wert;Einheit;Makro\r\n"
               "B-5;K-Faktor Richtung 1;1300;Imp/m3;Kv_R1\r\nB-6;K-Faktor Richtung 2;1400;Imp/m3;Kv_R2\r\n");
    file.close();
    ResetSettings();
    ASSERT_TRUE(LogIn(USER_LEVEL_CONFIGURATOR, true));
    m_nextFile = path;
    sMbTimeouts patient;
    patient.tcpSendReceive = 10 * 1000;
    m_meter->GetMaster()->SetTimeouts(patient);
    const long long before = Count("writes");
    int writtenWhenRemoved = -1;
    m_onModal = [&](QDialog& dialog) {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        // The meter takes its time with the first answer; meanwhile the other program
        // removes the user.
        EXPECT_EQ(m_sim.Command("delay 1000"), "ok");
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return Count("writes") == before + 1; }));
        writtenWhenRemoved = writer.GetWrittenCount();
        COtherProgramUsers(*OtherProgram()).Remove("karl");
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        EXPECT_EQ(m_sim.Command("delay 0"), "ok");
        m_told = writer.GetStatusText() + u'\n' + writer.GetMissesText();
        return writer.result();
    };
    Frame()->OnCommand(CMD_WRITE_PARAMETERS);
    ASSERT_EQ(writtenWhenRemoved, 0) << "the first answer came before the user was removed";
    EXPECT_EQ(Count("writes"), before + 1);
    EXPECT_FLOAT_EQ(Float(1116), 1300.0f);
    EXPECT_EQ(ActLines().filter("Kv_R2").size(), 0) << ActLines().join(u'\n').toStdString();
    EXPECT_EQ(ActLines().filter("Kv_R1").size(), 1) << ActLines().join(u'\n').toStdString();
    EXPECT_EQ(theApp.GetUserLevel(), USER_LEVEL_MONITOR);
    EXPECT_TRUE(Told().contains(Sprintf(LoadLangString(IDS_USER_REMOVED_ELSEWHERE), "karl", "Monitor")))
        << Told().toStdString();
}

// "create new cfg file" over the stored set of another meter body asks whether to replace it.
// The other windows stay open while the question waits: a log-down there meanwhile leaves the
// other meter's set where it is, and the box says why; at the level the answer replaces it.
TEST_F(ActsSimTest, ANewCfgFileAsksTheLevelAgainOnceTheUserAnsweredWhetherToReplaceAnotherMetersSet)
{
    ASSERT_TRUE(WaitUntil([this] { return m_meter->GetSerialNumber() != 0; }));
    const std::uint32_t own = m_meter->GetSerialNumber();
    const std::uint32_t other = own + 1;
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    const QString folder = QFileInfo(path).absolutePath();
    CParCheck* check = theApp.GetParCheck(m_meter);
    ASSERT_TRUE(check);
    for (const bool logDown : {true, false}) {
        SCOPED_TRACE(logDown ? "logged down in another window at the question" : "at the level");
        ResetSettings();
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        ASSERT_TRUE(LogIn(USER_LEVEL_CONFIGURATOR, true));
        // The meter's set, its body number made another's on its row.
        ASSERT_TRUE(CParProtCore().ReadAndExport(m_meter, PAR_EXPORT_PARFILE, path, true, nullptr, nullptr));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        const qsizetype row = bytes.indexOf("\r\nC-1;") + 2;
        ASSERT_GT(row, 1);
        QByteArray line = bytes.mid(row, bytes.indexOf("\r\n", row) - row);
        const QByteArray ownLine = line;
        line.replace(QByteArray::number(own), QByteArray::number(other));
        const auto hex = [](std::uint32_t number, bool swapped) {
            const QByteArray digits = QByteArray::number(number, 16).toUpper().rightJustified(8, '0');
            return swapped ? digits.mid(4) + digits.left(4) : digits;
        };
        for (const bool swapped : {false, true})
            line.replace(hex(own, swapped), hex(other, swapped));
        ASSERT_NE(line, ownLine);
        bytes.replace(row, ownLine.size(), line);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        m_boxes.texts.clear();
        int questions = 0;
        m_boxes.onBox = [&] {
            if ((m_boxes.types.last() & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            ++questions;
            if (logDown) {
                CDlgLogin login;
                login.SelectLevel(USER_LEVEL_MONITOR);
                login.accept();
            }
            return IDYES;
        };
        ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
        RunParCheckCommand(nullptr, m_meter, *check, PARCHECK_CMD_NEW_REFERENCE);
        ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
        EXPECT_EQ(questions, 1) << m_boxes.texts.join(u'\n').toStdString();
        file.open(QIODevice::ReadOnly);
        const bool replaced = file.readAll() != bytes;
        file.close();
        if (logDown) {
            EXPECT_FALSE(replaced);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
            const QString why = Sprintf(LoadLangString(IDS_ACT_LEVEL_TOO_LOW), UserLevelName(USER_LEVEL_CONFIGURATOR),
                                        UserLevelName(USER_LEVEL_MONITOR));
            EXPECT_TRUE(m_boxes.texts.join(u'\n').contains(why)) << m_boxes.texts.join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(replaced);
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (!filesBefore.contains(name))
                QFile::remove(QDir(folder).filePath(name));
        QFile::remove(path);
    }
}

} // namespace
