// Every writer against the simulator, asked when it writes: a window opened by a user of its
// level writes nothing once the user logged down, and a number the meter cannot hold as typed
// is refused by each writer with its reason, while the float's largest normal number is
// taken. The simulator's count of writes tells what reached the wire, the history what was
// recorded, and the registers read back what the meter holds.
#include "ActsTestSupport.h"

namespace {

// The writers of the table of acts, with the float register of the number each writes (-1:
// none) and the requests of one whole write. The curve correction writes only the numbers its
// fit shows, in the window's own form (a hexadecimal text typed shows as its value), so it
// takes no typed number of the table.
struct sWriter
{
    const char* name;
    int address;
    int writes;
};
const sWriter WRITERS[] = {
    {"curve correction R1", -1, 7},
    {"curve correction R2", -1, 26},
    {"vector parametrisation", 2120, 13},
    {"Parametrise USM", 1118, 1},
    {"values grid", 1118, 1},
    {"workflow page", 500, 1},
};

class WritersSimTest : public ActsSimTest
{
protected:
    static const sActRun& Run(const sWriter& writer)
    {
        return *std::find_if(std::begin(ACT_RUNS), std::end(ACT_RUNS),
                             [&](const sActRun& run) { return QLatin1String(run.name) == QLatin1String(writer.name); });
    }

    // Runs the writer from a fresh start at its level, logged down to level after its
    // window opened (-1: not); returns the writes the simulator took.
    long long Write(const sWriter& writer, int logDownTo = -1)
    {
        m_logDownTo = std::max(logDownTo, int(USER_LEVEL_MONITOR));
        const long long before = Count("writes");
        Try(Run(writer), logDownTo < 0 ? EStanding::AtItsLevel : EStanding::LoggedDown);
        m_logDownTo = USER_LEVEL_MONITOR;
        return Count("writes") - before;
    }
};

TEST_F(WritersSimTest, AWriterOpenedAtItsLevelWritesNothingOnceTheUserLoggedDown)
{
    for (const sWriter& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        // Opened and used at its level, it writes.
        const QStringList history = ActLines();
        EXPECT_GT(Write(writer), 0);
        EXPECT_GT(ActLines().size(), history.size());
        for (int level : {USER_LEVEL_OPERATOR, USER_LEVEL_MONITOR}) {
            SCOPED_TRACE(level);
            const QStringList before = ActLines();
            EXPECT_EQ(Write(writer, level), 0);
            EXPECT_EQ(ActLines().mid(before.size()), QStringList());
            // The windows say why; the grid and the page are locked where the level is too low.
            const sActRun& run = Run(writer);
            if (run.locks != LOCKS_ON_LOG_DOWN) {
                EXPECT_TRUE(Told().contains(Sprintf(LoadLangString(IDS_WRITE_LEVEL_TOO_LOW),
                                                    UserLevelName(ActLevel(run.act)), UserLevelName(level))))
                    << Told().toStdString();
            }
        }
    }
}

TEST_F(WritersSimTest, ANumberTheMeterCannotHoldIsRefusedByEveryWriterWithItsReason)
{
    const struct
    {
        const char* number;
        unsigned reason;
    } numbers[] = {
        {"1e39", IDS_WRITE_NUMBER_OVERFLOW}, {"1e-50", IDS_WRITE_NUMBER_UNDERFLOW}, {"nan", IDS_WRITE_NUMBER_NAN},
        {"inf", IDS_WRITE_NUMBER_INFINITE},  {"0x1p4", IDS_WRITE_NUMBER_HEX},
    };
    for (const sWriter& writer : WRITERS) {
        if (writer.address < 0)
            continue;
        SCOPED_TRACE(writer.name);
        const float held = Float(writer.address);
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.number);
            m_number = QString::fromLatin1(n.number);
            const QStringList before = ActLines();
            EXPECT_EQ(Write(writer), 0);
            EXPECT_EQ(ActLines().mid(before.size()), QStringList());
            EXPECT_FLOAT_EQ(Float(writer.address), held);
            EXPECT_TRUE(Told().contains(LoadLangString(n.reason).section(u'%', 0, 0))) << Told().toStdString();
        }
        // The largest normal float is taken as typed.
        m_number = QStringLiteral("3.4e38");
        const QStringList before = ActLines();
        EXPECT_EQ(Write(writer), writer.writes);
        EXPECT_FLOAT_EQ(Float(writer.address), 3.4e38f);
        const QStringList added = ActLines().mid(before.size());
        EXPECT_EQ(added.size(), writer.writes);
        EXPECT_EQ(added.filter("neuer Wert: 3.4e38").size(), 1) << added.join(u'\n').toStdString();
        m_number.clear();
    }
}

} // namespace
