// The "Werte" and "Listen" contents against the meter simulator, in a window laid out like
// the screens (filter and list at the left, title and grid at the right): live values,
// units and Modbus addresses of a value group, and a user list made in the editor. The
// pictures go to the gallery.
#include "support/FirstMeterFrame.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ListsTestSupport.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/screens/ValuesScreenContent.h"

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
        m_meter = theApp.AddUsm(settings, "FQ-4711", 0, 0, false);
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

} // namespace
