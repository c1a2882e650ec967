// The list of log kinds: what a meter offers by link and user level, and the selection
// kept by kind across a refill and a change of language.
#include "LogsTestSupport.h"
#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/LangStrings.h"
#include "gui/tables/lists/ListLogs.h"
#include "support/ExpertPass.h"

#include <QCoreApplication>

namespace {

// The parent that counts the list's selection messages.
class CParent : public QWidget
{
public:
    int clicked = 0;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
            ++clicked;
            return true;
        }
        return QWidget::event(e);
    }
};

class ListLogsTest : public LogsTest
{
protected:
    void SetUp() override
    {
        LogsTest::SetUp();
        theApp.AddToolWindow(&m_parent);
    }
    void TearDown() override
    {
        theApp.RemoveToolWindow(&m_parent);
        LogsTest::TearDown();
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            rows << m_list.GetItemText(i);
        return rows;
    }

    CParent m_parent;
    CListLogs m_list{&m_parent};
};

const QStringList PROGRAM_KINDS = {"USM Historie", "USM Parameter Log", "USM Event Log", "Modbusmeldungen"};

TEST_F(ListLogsTest, KindsByLinkAndUserLevel)
{
    EXPECT_EQ(Rows(), PROGRAM_KINDS);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_HISTORY);

    // A meter on a serial line: no archives; the substitute values only for an Expert.
    sUsmSettings serial;
    serial.useTcp = false;
    serial.comPort = QStringLiteral("/dev/null-port");
    CUSM* line = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), serial, QStringLiteral("Leitung"), 0, 0, false);
    line->SetMatrixVersion(150);
    AppCore()->SetUser(USER_LEVEL_EXPERT, {});
    m_list.Fill(line);
    EXPECT_EQ(Rows(), (PROGRAM_KINDS + QStringList{"Ersatzwerte"}));
    AppCore()->SetUser(1, {});
    m_list.Fill(line);
    EXPECT_EQ(Rows(), PROGRAM_KINDS);

    // Over TCP with an answered probe: the three archives.
    CUSM* tcp = AddSimMeter();
    ASSERT_TRUE(tcp);
    m_list.Fill(tcp);
    EXPECT_EQ(Rows(), (PROGRAM_KINDS + QStringList{"Periodenarchiv", "Tagesarchiv", "Monatsarchiv"}));
    // The level change reaches the list with the broadcast.
    AppCore()->SetUser(USER_LEVEL_EXPERT, {});
    EXPECT_EQ(m_list.GetItemCount(), 8);
    AppCore()->SetUser(0, {});
}

TEST_F(ListLogsTest, SelectionIsKeptByKind)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    m_list.Fill(meter);
    m_list.SelectKind(LOG_KIND_DAY_ARCHIVE);
    EXPECT_EQ(m_parent.clicked, 1);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_DAY_ARCHIVE);
    EXPECT_EQ(m_list.GetCurSelText(), "Tagesarchiv");
    m_list.SelectKind(LOG_KIND_SUBSTITUTES); // not listed for an Operator: nothing happens
    EXPECT_EQ(m_parent.clicked, 1);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_DAY_ARCHIVE);

    m_list.Fill(meter);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_DAY_ARCHIVE);

    ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/en_US"));
    CAppEvent changed(WM_APP_LANGUAGE_CHANGED);
    QCoreApplication::sendEvent(&m_list, &changed);
    UnloadLanguageTable();
    EXPECT_EQ(m_list.GetCurSelText(), "Day archive");
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_DAY_ARCHIVE);
    EXPECT_EQ(m_parent.clicked, 1);

    // A meter without archives: the first row.
    m_list.Fill(nullptr);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_HISTORY);
    m_list.SetCurSel(-1, false);
    EXPECT_EQ(m_list.GetCurSelKind(), LOG_KIND_NONE);
    EXPECT_EQ(m_list.GetCurSelText(), "");
}

} // namespace
