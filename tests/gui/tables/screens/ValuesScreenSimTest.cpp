// The "Werte" and "Listen" contents against the meter simulator, in a window laid out like
// the screens (filter and list at the left, title and grid at the right): live values,
// units and Modbus addresses of a value group, a user list made in the editor, and a list of
// every meter when one of them changes its version. The pictures go to the gallery.
#include "support/ExpertPass.h"
#include "support/FirstMeterFrame.h"
#include "support/OwnCatalogueVersion.h"
#include "support/SecondSimMeter.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ListsTestSupport.h"
#include "core/util/LangStrings.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/screens/ValuesScreenContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

// The screens' layout: a left pane of the list's width, a title line above the grid.
class CScreenPreview : public CFirstMeterFrame
{
public:
    static constexpr int kPane = 230;
    static constexpr int kTitle = 50;
    static constexpr int kFilter = 26;

    explicit CScreenPreview(bool customLists)
        : filter(new QLineEdit(this)), title(new QLabel(this)), content(new CValuesScreenContent(customLists, this, filter))
    {
        theApp.AddToolWindow(this);
        filter->setPlaceholderText(QStringLiteral("Filter"));
        QFont font = title->font();
        font.setPointSize(font.pointSize() + 3);
        font.setBold(true);
        title->setFont(font);
        setStyleSheet(QStringLiteral("CScreenPreview { background: #eeeeee; }"));
        setAutoFillBackground(true);
        QPalette grey = palette();
        grey.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        setPalette(grey);
        resize(1200, 720);
    }
    ~CScreenPreview() override { theApp.RemoveToolWindow(this); }

    void Layout()
    {
        title->setText(content->GetTitle());
        filter->setGeometry(10, 10, kPane - 20, kFilter);
        content->GetList()->setGeometry(10, 20 + kFilter, kPane - 20, height() - 30 - kFilter);
        title->setGeometry(kPane + 10, 10, width() - kPane - 20, kTitle - 10);
        content->GetGrid()->setGeometry(kPane + 10, kTitle + 10, width() - kPane - 20, height() - kTitle - 20);
    }

    QLineEdit* filter;
    QLabel* title;
    CValuesScreenContent* content;
};

class ValuesScreenSimTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        theApp.Settings().modbusColumn = true;
        ASSERT_TRUE(m_sim.Start({"--map", QV_FIXED_MAP, "--tcp", "0"}));
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "FQ-4711", 0, 0, false);
        ASSERT_TRUE(WaitUntil([this] {
            m_meter->GetValueStore()->Poll();
            return m_meter->GetVersionNumber() == 150;
        }, TEST_WAIT_MS));
    }

    void TearDown() override
    {
        theApp.Settings().modbusColumn = false;
        ListsTest::TearDown();
    }

    static bool WaitForValues(CGridValues& grid)
    {
        return WaitUntil([&] {
            grid.Tick();
            for (int row = 1; row < grid.GetRowCount(); ++row)
                if (grid.GetItemText(row, VGC_VALUE) == "???")
                    return false;
            return grid.GetRowCount() > 1;
        }, TEST_WAIT_MS);
    }

    static void Save(QWidget& window, const char* name)
    {
        QDir gallery(QStringLiteral(QV_GALLERY_DIR));
        gallery.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(gallery.filePath(QString::fromLatin1(name))));
    }

    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
};

TEST_F(ValuesScreenSimTest, WerteShowsAGroupOfTheMeterLive)
{
    CScreenPreview screen(false);
    CValuesScreenContent& content = *screen.content;
    // The meter's first group is shown at once.
    ASSERT_EQ(content.GetTitle(), "FQ-4711: A: Durchfluss");
    screen.show();
    screen.Layout();
    CGridValues& grid = *content.GetGrid();
    ASSERT_TRUE(WaitForValues(grid));
    EXPECT_FALSE(grid.GetItemText(1, VGC_UNIT).isNull());
    EXPECT_FALSE(grid.GetItemText(1, VGC_ADDRESS).isEmpty());
    Save(screen, "values-screen-werte.png");
}

// In Russian, Polish and Spanish the group, every value's name and every unit (also those a
// unit menu of the meter chooses) are the language's own, the units in its script.
TEST_F(ValuesScreenSimTest, WerteSpeaksTheUserLanguage)
{
    const struct
    {
        int language;
        const char* table;
        const char* title;
        QChar::Script script;
        const char* picture;
    } cases[] = {{LANG_RU, "ru_RU", "FQ-4711: A: Расход", QChar::Script_Cyrillic, "values-screen-werte-ru.png"},
                 {LANG_PL, "pl_PL", "FQ-4711: A: Przepływ", QChar::Script_Latin, nullptr},
                 {LANG_ES, "es_ES", "FQ-4711: A: Caudal", QChar::Script_Latin, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        theApp.SetLanguage(c.language);
        // The test's application has no program folder of its own: the string table comes from the build.
        ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + c.table));
        CScreenPreview screen(false);
        EXPECT_EQ(screen.content->GetTitle(), QString::fromUtf8(c.title));
        screen.show();
        screen.Layout();
        CGridValues& grid = *screen.content->GetGrid();
        ASSERT_TRUE(WaitForValues(grid));
        int unitsSeen = 0;
        for (int row = 1; row < grid.GetRowCount(); ++row) {
            const Cusewert* def = grid.GetRowDefinition(row);
            const QString name = grid.GetItemText(row, VGC_NAME);
            EXPECT_NE(name, def->GetTextByLanguage(m_meter, LANG_EN)) << def->macro.toStdString();
            const QString unit = grid.GetItemText(row, VGC_UNIT);
            unitsSeen += unit.isEmpty() ? 0 : 1;
            EXPECT_TRUE(std::all_of(unit.begin(), unit.end(), [&](QChar ch) { return !ch.isLetter() || ch.script() == c.script; }))
                << def->macro.toStdString() << ": " << unit.toStdString();
        }
        EXPECT_GE(unitsSeen, 4);
        if (c.picture)
            Save(screen, c.picture);
    }
    theApp.SetLanguage(LANG_DE);
}

TEST_F(ValuesScreenSimTest, ListenShowsAUserList)
{
    Write("usrlist.xml", R"(<usrlist><vlist title="Inbetriebnahme"><entry macro="Cm" usm="SELECTED_USM"/>
        <entry macro="VwUg" usm="SELECTED_USM"/><entry macro="TempC" usm="SELECTED_USM"/>
        <entry macro="VolumenStrom" usm="SELECTED_USM"/></vlist></usrlist>)");
    CScreenPreview screen(true);
    CValuesScreenContent& content = *screen.content;
    ASSERT_EQ(content.GetTitle(), "FQ-4711: Inbetriebnahme");
    screen.show();
    screen.Layout();
    ASSERT_TRUE(WaitForValues(*content.GetGrid()));
    Save(screen, "values-screen-listen.png");
}


// A list of every meter: a meter identified as another version shows and writes what that
// version defines, whichever meter the window has selected.
TEST_F(ValuesScreenSimTest, AnotherMetersRowsFollowItsVersion)
{
    Write("usrlist.xml", R"(<usrlist><vlist title="Alle"><entry macro="VwUg" usm="ALL_USM"/></vlist></usrlist>)");
    CUSM* other = AddSecondSimMeter(m_sim.Port(), "FQ-4712");
    ASSERT_NE(other, nullptr);
    const int level = theApp.GetUserLevel();
    theApp.SetUser(USER_LEVEL_EXPERT, {});
    CScreenPreview screen(true);
    CGridValues& grid = *screen.content->GetGrid();
    const auto rowOf = [&grid](const CUSM* meter) {
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.GetRowUsm(row) == meter)
                return row;
        return -1;
    };
    ASSERT_GT(rowOf(other), 0);
    const Cusewert* vwug = grid.GetRowDefinition(rowOf(other));
    EXPECT_TRUE(Cusewert::IsWritable(vwug, other));
    {
        COwnCatalogueVersion version(*MeterCatalogue(), other);
        version.Drop("VwUg");
        version.Enter();
        EXPECT_EQ(rowOf(other), -1);
        EXPECT_GT(rowOf(m_meter), 0);
        EXPECT_FALSE(Cusewert::IsWritable(vwug, other));
        EXPECT_TRUE(Cusewert::IsWritable(vwug, m_meter));
    }
    EXPECT_GT(rowOf(other), 0);
    theApp.SetUser(level, {});
}

} // namespace
