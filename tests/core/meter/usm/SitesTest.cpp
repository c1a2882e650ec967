// Sites: the site file, the meter list operations, names, renames and the lock.
#include "core/inspection/AgaPresets.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/RefValues.h"
#include "support/MeterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace {

// Runs the app's site functions against real files in the test's folder: most tests write or build
// a site, load or change it through theApp, then check the meter list in memory and the bytes
// saved. The fixture names the site "Nord" first, so saves without a path land in Nord.xml, and
// empties the shared meter list afterwards. The lock tests build the lock file's path from this
// prefix, the site name and ".lock" and try it with a QLockFile of their own, so the prefix must
// match the app's.
const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");

class SitesTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
    }

    // theApp outlives a single test, so meters or a site name left here would show up in the next
    // one. The list is read again on each turn because RemoveUsm shortens it.
    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(theApp.GetMeters().back());
        theApp.SetSiteName({});
        MeterTest::TearDown();
    }

    static sUsmSettings Tcp(const QString& ip)
    {
        sUsmSettings s;
        s.ipAddress = ip;
        return s;
    }

    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces what the file held. The file closes on return, so the bytes are on disk before the
    // next load. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Meters that differ only in name, each with state 7, which loads as 0. The names go in
    // unescaped, so they must not hold XML characters. An empty list gives a valid site without
    // meters. The elements after the meters let a test see what a save carries over.
    static QByteArray SiteWith(const QStringList& names)
    {
        QByteArray xml = "<?xml version=\"1.0\"?>\n<site client=\"K\" location=\"L\" country=\"C\" image_for_reports=\"\"><usms>";
        for (const QString& name : names)
            xml += "<usm><name>" + name.toUtf8() + "</name><state_messwerknr>7</state_messwerknr><mbisip>1</mbisip>"
                   "<ipadresse>10.0.0.1</ipadresse></usm>";
        return xml + "</usms><other/><usrlist><list name=\"L\"/></usrlist><aga10presets/></site>\n";
    }
};

TEST_F(SitesTest, SiteFileRoundTrips)
{
    sUsmSettings serial;
    // The second meter differs from the first in its kind of connection and also sets a value in
    // the nested limits, so the round trip covers both.
    serial.useTcp = false;
    serial.comPort = "ttyUSB0";
    serial.baudRate = 9600;
    serial.limits.agcUsed = true;
    theApp.AddUsm(Tcp("10.0.0.1"), "M1", 11, 1, false);
    theApp.AddUsm(serial, "M2", 22, 0, true);
    EXPECT_TRUE(QFile::exists(Path("Nord.xml")));
    theApp.SaveSiteFile(Path("copy.xml"));
    const QByteArray first = Read("copy.xml");
    EXPECT_TRUE(first.contains("<name>M2</name>"));

    // With the list empty, the load has to create both meters from the file; meters still there
    // would be updated in place and could hide a value that was not read.
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(theApp.GetMeters().back());
    theApp.LoadSiteFile(Path("copy.xml"), false);
    ASSERT_EQ(theApp.GetMeters().size(), 2u);
    CUSM* m2 = theApp.GetMeters()[1];
    EXPECT_EQ(m2->GetName(), "M2");
    EXPECT_EQ(m2->GetSerialNumber(), 22u);
    EXPECT_FALSE(m2->GetSettings().Differs(serial));
    theApp.SaveSiteFile(Path("again.xml"));
    // Equal bytes after save, load and save also catch a loss that the checks on M2 alone would
    // miss.
    EXPECT_EQ(Read("again.xml"), first);
}

TEST_F(SitesTest, LoadingUpdatesInPlaceAddsAndRemovesFromTheEnd)
{
    CUSM* a = theApp.AddUsm(Tcp("10.0.0.8"), "A", 0, 0, false);
    CUSM* b = theApp.AddUsm(Tcp("10.0.0.9"), "B", 0, 0, false);
    Write("three.xml", SiteWith({"X", "Y", "Z"}));
    theApp.LoadSiteFile(Path("three.xml"), false);
    ASSERT_EQ(theApp.GetMeters().size(), 3u);
    // Meters are matched by position, not by name: the first two objects stay and A becomes X, B
    // becomes Y; only Z is new. Pointers held elsewhere to the first two therefore stay valid.
    EXPECT_EQ(theApp.GetMeters()[0], a);
    EXPECT_EQ(theApp.GetMeters()[1], b);
    EXPECT_EQ(a->GetName(), "X");
    EXPECT_EQ(a->GetSettings().ipAddress, "10.0.0.1");
    EXPECT_EQ(theApp.GetMeters()[2]->GetSerialState(), 0); // state 7 loads as 0
    EXPECT_EQ(theApp.FindUsm("Z"), theApp.GetMeters()[2]);
    EXPECT_EQ(theApp.FindUsm("z"), nullptr);

    Write("one.xml", SiteWith({"Solo"}));
    // No save is called before Nord.xml is read below: loading another path into the open site
    // also writes the site's own file.
    theApp.LoadSiteFile(Path("one.xml"), false);
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_EQ(theApp.GetMeters()[0], a);
    // What this site file holds for the value lists and gas presets is written back.
    const QByteArray saved = Read("Nord.xml");
    EXPECT_TRUE(saved.contains("<list name=\"L\"/>"));
    EXPECT_TRUE(saved.contains("<aga10presets/>"));
    EXPECT_FALSE(saved.contains("<other"));

    theApp.AddUsm(Tcp("10.0.0.2"), "Two", 0, 0, false);
    theApp.AddUsm(Tcp("10.0.0.3"), "Three", 0, 0, false);
    // The target is the index after the move: a, Two, Three becomes Two, Three, a.
    theApp.MoveUsm(0, 2);
    EXPECT_EQ(theApp.GetMeters()[2], a);
    EXPECT_EQ(GetUsmIndex(a), 2);
    // No meter gives 0, the same as the first meter, so the index alone does not tell them apart.
    EXPECT_EQ(GetUsmIndex(nullptr), 0);
}

TEST_F(SitesTest, GasPresetsLiveInTheSiteFile)
{
    // The presets are shared between tests and the fixture does not reset them. Without the user's
    // there are six, so the loaded one is the seventh, at index 6.
    AgaPresets().RemoveUserPresets();
    // One value has a decimal comma and one a point; the comma must load as 95.5 and is saved with
    // a point.
    Write("gas.xml", "<site><usms/><aga10presets><preset name=\"Nord-Gas\"><ch4>95,5</ch4><n2>4.5</n2></preset>"
                     "</aga10presets><usrlist/><usrplot/></site>");
    theApp.LoadSiteFile(Path("gas.xml"), false);
    ASSERT_EQ(AgaPresets().size(), 7u);
    EXPECT_EQ(AgaPresets().at(6).name, "Nord-Gas");
    EXPECT_TRUE(AgaPresets().at(6).user);
    EXPECT_EQ(AgaPresets().at(6).composition[GAS_C1], 95.5);

    // Only the user's presets are written, after the meters, value lists and plots.
    theApp.SaveSiteFile(Path("saved.xml"));
    const QByteArray saved = Read("saved.xml");
    EXPECT_TRUE(saved.contains("<preset name=\"Nord-Gas\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("<ch4>95.500000</ch4>"));
    EXPECT_EQ(saved.count("<preset "), 1);
    EXPECT_LT(saved.indexOf("<usrplot"), saved.indexOf("<aga10presets>"));

    // Importing the saved file (the meter settings dialog) does not double them.
    theApp.LoadSiteFile(Path("saved.xml"), false);
    EXPECT_EQ(AgaPresets().size(), 7u);
    AgaPresets().RemoveUserPresets();
}

TEST_F(SitesTest, BadNamesAndDamagedFilesAreNeverReplacedByLess)
{
    const QByteArray withBadNames = SiteWith({"../evil", "a/b", "ok"});
    Write("Nord.xml", withBadNames);
    theApp.LoadSiteFile(Path("Nord.xml"), false);
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_EQ(theApp.GetMeters()[0]->GetName(), "ok");
    // This save holds one meter where the file had three, so the file as it was must first be kept
    // under ".damaged".
    theApp.SaveSiteFile();
    EXPECT_EQ(Read("Nord.xml.damaged"), withBadNames);
    EXPECT_FALSE(Read("Nord.xml").contains("evil"));

    theApp.RemoveUsm(theApp.GetMeters()[0]);
    Write("Nord.xml", "<site><usms><usm><name>cut");
    theApp.LoadSiteFile(Path("Nord.xml"), false);
    EXPECT_TRUE(theApp.GetMeters().empty());
    theApp.AddUsm(Tcp("10.0.0.1"), "New", 0, 0, true);
    EXPECT_EQ(Read("Nord.xml.damaged"), "<site><usms><usm><name>cut");

    // ".." holds no separator and is still refused, while a space inside a name is allowed.
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(".."));
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName("x/y"));
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(""));
    EXPECT_TRUE(CQuorvalentApp::IsValidMeterName("FT 4711"));
}

TEST_F(SitesTest, NewSiteNamesAreChecked)
{
    Write("Vorhanden.xml", SiteWith({}));
    const struct
    {
        const char* name;
        // nullptr means that the name is accepted and no box appears.
        const char* message;
    } cases[] = {{"", "Anlagenname fehlt"},
                 {"a/b", "Der Name muss ein gültiger Filename sein"},
                 {"Site", "Site hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"USRPLOT", "USRPLOT hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"Gas_ISP", "Gas_ISP hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"Vorhanden", "Anlage Vorhanden schon vorhanden"},
                 {"Ispringen", nullptr}};
    for (const auto& c : cases) {
        // Each case must see only its own box, as the check below reads the first one.
        m_boxes.clear();
        EXPECT_EQ(theApp.CheckNewSiteName(nullptr, QString::fromUtf8(c.name)), c.message == nullptr) << c.name;
        EXPECT_EQ(m_boxes.value(0), QString::fromUtf8(c.message ? c.message : "")) << c.name;
    }
    // The outer spaces go and the slash becomes '_', so the path stays in the settings folder.
    EXPECT_EQ(theApp.GetSiteFilePath(" a/b "), Path("a_b.xml"));
}

TEST_F(SitesTest, RenamesMoveTheSiteFileTheLockAndTheMeterFiles)
{
    theApp.SetSiteName("Alt");
    // The app must hold the old name's lock here, or the rename would have none to move.
    ASSERT_TRUE(theApp.CreateSiteMutex("Alt"));
    CUSM* meter = theApp.AddUsm(Tcp("10.0.0.1"), "M1", 0, 0, true);
    Write("sites.xml", "<sites><site name=\"Alt\"/><folder name=\"F\"><site name=\"Alt\"/></folder></sites>");
    Write("M1_isp.xml", "<isp/>");
    Write("M1.par.cfg", "x");
    meter->GetRefValues()->Save();

    ASSERT_TRUE(theApp.RenameSite("Neu"));
    EXPECT_FALSE(QFile::exists(Path("Alt.xml")));
    EXPECT_TRUE(QFile::exists(Path("Neu.xml")));
    const QByteArray sites = Read("sites.xml");
    EXPECT_TRUE(sites.contains("<site name=\"Alt\"/>")); // the last one of the walk is renamed
    EXPECT_TRUE(sites.contains("<site name=\"Neu\"/>"));
    QLockFile newLock(Path(LOCK_PREFIX + "Neu.lock"));
    // tryLock(0) does not wait: failing shows that the app now holds the new name's lock, and
    // success on the old one below that it was let go.
    EXPECT_FALSE(newLock.tryLock(0));
    QLockFile oldLock(Path(LOCK_PREFIX + "Alt.lock"));
    EXPECT_TRUE(oldLock.tryLock(0));

    // A name that already stands in the tree: the file moves, the tree stays.
    ASSERT_TRUE(theApp.RenameSite("Alt2"));
    Write("sites.xml", "<sites><site name=\"Alt2\"/><site name=\"Dritte\"/></sites>");
    const QByteArray before = Read("sites.xml");
    // Renaming the Alt2 entry would put Dritte in the tree twice.
    ASSERT_TRUE(theApp.RenameSite("Dritte"));
    EXPECT_EQ(Read("sites.xml"), before);

    theApp.RenameUsm(meter, "M9");
    for (const char* name : {"M9_isp.xml", "M9.par.cfg", "M9.ref.csv"})
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
    for (const char* name : {"M1_isp.xml", "M1.par.cfg", "M1.ref.csv"})
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
    // No save is called after RenameUsm, so the rename itself must write the new name to the site
    // file.
    EXPECT_TRUE(Read("Dritte.xml").contains("<name>M9</name>"));
}

TEST_F(SitesTest, CommandLineMeterNameAndPort)
{
    sUsmSettings record;
    QString name;
    theApp.SetArguments({"quorvalent", "--ip", "127.0.0.1:1502", "--usmname", "Demo"});
    ASSERT_TRUE(theApp.ParseCommandLine(record, name));
    EXPECT_EQ(record.ipAddress, "127.0.0.1");
    EXPECT_EQ(record.tcpPort, 1502);
    EXPECT_EQ(name, "Demo");
    theApp.SetArguments({"quorvalent", "--ip", "10.0.0.1", "--usmname", "../Demo"});
    EXPECT_FALSE(theApp.ParseCommandLine(record, name));
    EXPECT_EQ(m_boxes.size(), 1);
    theApp.SetArguments({"quorvalent"});
    // Without a meter in the arguments parsing still succeeds; IsCommandLineMeter tells the two
    // cases apart.
    EXPECT_TRUE(theApp.ParseCommandLine(record, name));
    EXPECT_FALSE(theApp.IsCommandLineMeter());
}

TEST_F(SitesTest, SecondLockOfASiteIsRefused)
{
    // This lock stands for a second running program that has the site open.
    QLockFile other(Path(LOCK_PREFIX + "Nord.lock"));
    ASSERT_TRUE(other.tryLock(0));
    // The name is trimmed for the lock file, so " Nord " meets the lock of "Nord", but the box
    // shows it as given.
    EXPECT_FALSE(theApp.CreateSiteMutex(" Nord "));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0], "Quorvalent läuft schon\n(Anlage:  Nord )");
    other.unlock();
    EXPECT_TRUE(theApp.CreateSiteMutex("Nord"));
}

} // namespace
