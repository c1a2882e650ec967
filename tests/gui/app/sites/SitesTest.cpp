// Sites: the site file, the meter list operations, names, renames and the lock.
#include "core/app/SiteFileLimits.h"
#include "core/config/usmsettings/ConnectionEntries.h"
#include "core/inspection/AgaPresets.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/SiteLists.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/UtilTextIds.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/NotAFile.h"
#include "support/SmallDisk.h"
#include "support/TimeBound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Drives theApp through loading, saving, importing, renaming and locking sites, and checks where
// an outcome shows: the meter list, the files in the settings folder and the message boxes caught
// in m_boxes. Many of the tests write Nord.xml as text, load it and compare the result with the
// text and with the ".damaged" copy that keeps what was not fully loaded. theApp, the value lists
// and the gas presets are shared by all tests, so the fixture resets them on both sides of a test.
// A test that points theApp at another settings folder has to point it back before it ends.
const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");

// Gives each test a site called Nord without meters, lists or user presets, and offers helpers
// that build site files as text. Building them as text lets a test write values and names that the
// application itself would refuse to save.
class SitesTest : public MeterTest
{
protected:
    // The name has to be set before a test adds meters, because the file they are saved to is
    // derived from it: Nord becomes Nord.xml in the settings folder.
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
        ClearSiteLists();
        AgaPresets().RemoveUserPresets();
    }

    // Empties the site while it still has its name, since removing a meter writes the site file
    // anew. A meter, list or preset left behind would otherwise turn up in the next test's counts.
    void TearDown() override
    {
        // The list shrinks with each removal, so back() is asked for again every time and no
        // iterator is kept across a call.
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        ClearSiteLists();
        AgaPresets().RemoveUserPresets();
        // The base goes last, the reverse of SetUp, so the steps above still run on what it
        // prepared.
        MeterTest::TearDown();
    }

    // Sets nothing but the address. Two meters made this way have the same default port and unit,
    // so only the address tells their connections apart.
    static sUsmSettings Tcp(const QString& ip)
    {
        sUsmSettings s;
        s.ipAddress = ip;
        return s;
    }

    // A file of the settings folder, wherever the test put it.
    static QByteArray Read(const QString& name)
    {
        // Follows the folder theApp uses at this moment, so after SetSettingsDir(disk.Path()) the
        // same call reads from the small disk.
        QFile file(theApp.GetSettingsDir() + '/' + name);
        // A file that is missing or cannot be opened reads as empty. A check that some text is
        // absent therefore also holds without a file, and says little unless another check proves
        // that the file has content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The QFile is closed when it leaves scope, so the bytes are on disk before the test's next
    // call loads them.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        // A failed ASSERT returns from this helper only: the test is marked as failed but carries
        // on after the call.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Meters at 10.0.0.1, 10.0.0.2, ... in the order of the names.
    static QByteArray SiteWith(const QStringList& names)
    {
        // The names go into the XML unescaped, so they must not contain characters such as & or <.
        QByteArray xml = "<?xml version=\"1.0\"?>\n<site client=\"K\" location=\"L\" country=\"C\" image_for_reports=\"\"><usms>";
        for (int i = 0; i < names.size(); ++i)
            xml += "<usm><name>" + names[i].toUtf8() + "</name><state_messwerknr>7</state_messwerknr><mbisip>1</mbisip>"
                   "<ipadresse>10.0." + QByteArray::number(i / 200) + "." + QByteArray::number(i % 200 + 1)
                   + "</ipadresse></usm>";
        // Besides the meters there is one value list, one preset and one element the loader does
        // not know, which lets a test see which of them survive when the site is written back.
        return xml + "</usms><other/><usrlist><vlist title=\"L\"/></usrlist><aga10presets><preset name=\"P\"/>"
                     "</aga10presets></site>\n";
    }
};

// Saves, loads and saves again. Comparing the two saved files byte by byte also catches a field
// that is written but not read back, without naming every field here.
TEST_F(SitesTest, SiteFileRoundTrips)
{
    sUsmSettings serial;
    // The second meter is a serial one, so the round trip covers both kinds of connection.
    serial.useTcp = false;
    serial.comPort = "ttyUSB0";
    serial.baudRate = 9600;
    serial.limits.agcUsed = true;
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "M1", 11, 1, false);
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), serial, "M2", 22, 0, true);
    // Nothing has called SaveSiteFile yet: adding the meters has already written the site's own
    // file.
    EXPECT_TRUE(QFile::exists(Path("Nord.xml")));
    theApp.SaveSiteFile(Path("copy.xml"));
    const QByteArray first = Read("copy.xml");
    EXPECT_TRUE(first.contains("<name>M2</name>"));

    // Without emptying the site first, the load would update the existing meters and would hide
    // values that are missing from the file.
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    theApp.LoadSiteFile(Path("copy.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 2u);
    CUSM* m2 = theApp.GetMeters()[1];
    EXPECT_EQ(m2->GetName(), "M2");
    EXPECT_EQ(m2->GetSerialNumber(), 22u);
    EXPECT_FALSE(m2->GetSettings().Differs(serial));
    theApp.SaveSiteFile(Path("again.xml"));
    EXPECT_EQ(Read("again.xml"), first);
}

TEST_F(SitesTest, LoadingUpdatesInPlaceAddsAndRemovesFromTheEnd)
{
    // Addresses that do not occur in three.xml, so the address found in A after the load must come
    // from the file.
    CUSM* a = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.8"), "A", 0, 0, false);
    CUSM* b = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.9"), "B", 0, 0, false);
    Write("three.xml", SiteWith({"X", "Y", "Z"}));
    theApp.LoadSiteFile(Path("three.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 3u);
    // Entries are matched by position, not by name: entry 0 goes into meter 0 and the object stays
    // the same, so pointers to A and B remain valid while their names become X and Y. Only the
    // third entry creates a meter.
    EXPECT_EQ(theApp.GetMeters()[0], a);
    EXPECT_EQ(theApp.GetMeters()[1], b);
    EXPECT_EQ(a->GetName(), "X");
    EXPECT_EQ(a->GetSettings().ipAddress, "10.0.0.1");
    EXPECT_EQ(theApp.GetMeters()[2]->GetSerialState(), 0); // state 7 loads as 0
    EXPECT_EQ(theApp.FindUsm("Z"), theApp.GetMeters()[2]);
    // Meter names are looked up case-sensitively.
    EXPECT_EQ(theApp.FindUsm("z"), nullptr);

    // Two meters too many: they are taken from the end, so the first object stays and becomes
    // Solo.
    Write("one.xml", SiteWith({"Solo"}));
    theApp.LoadSiteFile(Path("one.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_EQ(theApp.GetMeters()[0], a);
    // What this site file holds for the value lists and gas presets is written back.
    const QByteArray saved = Read("Nord.xml");
    EXPECT_TRUE(saved.contains("<vlist title=\"L\" "));
    EXPECT_EQ(saved.count("<vlist title=\"L\" "), 1); // read twice, kept once
    EXPECT_TRUE(saved.contains("<preset name=\"P\""));
    EXPECT_FALSE(saved.contains("<other"));

    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.2"), "Two", 0, 0, false);
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.3"), "Three", 0, 0, false);
    // Position 0 goes to 2: Solo, Two, Three becomes Two, Three, Solo.
    theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), 0, 2);
    EXPECT_EQ(theApp.GetMeters()[2], a);
    EXPECT_EQ(GetUsmIndex(a), 2);
    // A null meter yields 0, which is also the index of the first meter. A caller that has to tell
    // the two apart must test the pointer itself.
    EXPECT_EQ(GetUsmIndex(nullptr), 0);
}

// User presets come after the built-in ones in one shared list, so the test checks both the
// position of the loaded preset and that only it gets saved.
TEST_F(SitesTest, GasPresetsLiveInTheSiteFile)
{
    AgaPresets().RemoveUserPresets();
    Write("gas.xml", "<site><usms/><aga10presets><preset name=\"Nord-Gas\"><ch4>95,5</ch4><n2>4.5</n2></preset>"
                     "</aga10presets><usrlist/><usrplot/></site>");
    theApp.LoadSiteFile(Path("gas.xml"));
    // Six built-in presets and the one from the file, which therefore sits at index 6.
    ASSERT_EQ(AgaPresets().size(), 7u);
    EXPECT_EQ(AgaPresets().at(6).name, "Nord-Gas");
    EXPECT_TRUE(AgaPresets().at(6).user);
    // The file says "95,5": a decimal comma is read like a point. Saving writes the point, as
    // "95.500000" below.
    EXPECT_EQ(AgaPresets().at(6).composition[GAS_C1], 95.5);

    // Only the user's presets are written, after the meters, value lists and plots.
    theApp.SaveSiteFile(Path("saved.xml"));
    const QByteArray saved = Read("saved.xml");
    EXPECT_TRUE(saved.contains("<preset name=\"Nord-Gas\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("<ch4>95.500000</ch4>"));
    EXPECT_EQ(saved.count("<preset "), 1);
    EXPECT_LT(saved.indexOf("<usrplot"), saved.indexOf("<aga10presets>"));

    // Importing the saved file (the meter settings dialog) does not double them.
    theApp.LoadSiteFile(Path("saved.xml"));
    // The name is already in the list, so loading it a second time leaves the count at 7.
    EXPECT_EQ(AgaPresets().size(), 7u);
    AgaPresets().RemoveUserPresets();

    // A preset value that cannot be read keeps the site file aside before it is written anew.
    const QByteArray unreadable = "<site><usms/><aga10presets><preset name=\"Kaputt\"><ch4>viel</ch4></preset>"
                                  "</aga10presets></site>";
    // "viel" is no number. Loading leads to the site being written anew, which would lose the text
    // for good if no copy were kept first.
    Write("Nord.xml", unreadable);
    theApp.LoadSiteFile(Path("Nord.xml"));
    EXPECT_EQ(Read("Nord.xml.damaged"), unreadable);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].contains(Path("Nord.xml.damaged")));
    AgaPresets().RemoveUserPresets();
}

// The rule behind this test: whenever less is loaded than the file held, the original bytes are
// kept under a ".damaged" name before the site file changes.
TEST_F(SitesTest, BadNamesAndDamagedFilesAreNeverReplacedByLess)
{
    const QByteArray withBadNames = SiteWith({"../evil", "a/b", "ok"});
    Write("Nord.xml", withBadNames);
    theApp.LoadSiteFile(Path("Nord.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_EQ(theApp.GetMeters()[0]->GetName(), "ok");
    // The copy holds the original byte for byte, while Nord.xml now has just the meter that was
    // accepted.
    EXPECT_EQ(Read("Nord.xml.damaged"), withBadNames);
    EXPECT_FALSE(Read("Nord.xml").contains("evil"));
    EXPECT_TRUE(Read("Nord.xml").contains("<name>ok</name>"));

    // Two refused names make one box, not two: the reasons are joined by blank lines and followed
    // by a single sentence about the kept copy.
    ASSERT_EQ(m_boxes.texts.size(), 1);
    const QString site = "Die Anlagendatei " + Path("Nord.xml");
    EXPECT_EQ(m_boxes.texts[0],
              site + ": Der USM-Name „../evil“ ist kein gültiger Filename; dieser USM wurde nicht geladen.\n\n" + site
                  + ": Der USM-Name „a/b“ ist kein gültiger Filename; dieser USM wurde nicht geladen.\n\n"
                    "Alles andere wurde geladen. Die Anlagendatei ist unverändert als "
                  + Path("Nord.xml.damaged") + " aufbewahrt.");

    // A second damage keeps its own copy; the first stays as it was.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters()[0]);
    // The removal above writes Nord.xml itself, so the cut file can only be put in place after it.
    Write("Nord.xml", "<site><usms><usm><name>cut");
    EXPECT_FALSE(theApp.LoadSiteFile(Path("Nord.xml")));
    EXPECT_TRUE(theApp.GetMeters().empty());
    // With nothing usable in it, the file is moved aside and no new one is written until the site
    // next changes, here when a meter is added.
    EXPECT_FALSE(QFile::exists(Path("Nord.xml")));
    EXPECT_EQ(m_boxes.texts.size(), 2);
    // value(1) gives an empty string if there is no second box; the count above is an EXPECT and
    // does not stop the test.
    EXPECT_TRUE(m_boxes.texts.value(1).contains(Path("Nord.xml.damaged.2")));
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "New", 0, 0, true);
    // Saving the new meter writes Nord.xml afresh and leaves both numbered copies alone.
    EXPECT_EQ(Read("Nord.xml.damaged.2"), "<site><usms><usm><name>cut");
    EXPECT_EQ(Read("Nord.xml.damaged"), withBadNames);
    EXPECT_TRUE(Read("Nord.xml").contains("<name>New</name>"));

    // Meter names become parts of file names, so a parent folder, a slash and an empty name are
    // refused while a space is fine.
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(".."));
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName("x/y"));
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(""));
    EXPECT_TRUE(CQuorvalentApp::IsValidMeterName("FT 4711"));
}

// A site file far beyond any is refused before it is read, with its size and the limit, and
// kept aside; one of more elements than any site holds before the parser builds them. The
// parser once took 8 s and 2.3 GB over 29 MB of empty elements.
TEST_F(SitesTest, ASiteFileBeyondItsLimitsIsRefusedBeforeItIsRead)
{
    // Each element takes 4 bytes and the wrapper 26, so 29 * 1024 * 1024 / 4 = 7602176 elements
    // make a file of 30408730 bytes.
    const auto site = [](qsizetype elements) {
        return "<site><usms>" + QByteArray("<a/>").repeated(elements) + "</usms></site>";
    };
    // One case breaks the limit on bytes, the other the limit on elements. In the second, site and
    // usms count as well: 399999 elements plus those two make 400001, one more than the 400000 in
    // the message, in a file of only about 1.6 MB.
    const struct
    {
        const char* name;
        QByteArray bytes;
        // Left empty for the file that is too large. Its message needs the size of the bytes and
        // is built inside the loop.
        QString reason;
    } cases[] = {
        {"29 MB of empty elements", site(29 * 1024 * 1024 / 4), ""},
        {"one element more than the most", site(SITE_FILE_XML_LIMITS.maxNodes - 1),
         "Fehler beim Lesen von:\n" + Path("Nord.xml") + "\nZeile: 1\nDie Datei enthält mehr als 400000 Elemente und "
         "Attribute; so viele schreibt das Programm in keine Datei dieser Art."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Nord.xml", c.bytes);
        // With the previous case's copy still there, this one would be kept as ".damaged.2" and
        // the message below would not match.
        QFile::remove(Path("Nord.xml.damaged"));
        m_boxes.texts.clear();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(theApp.LoadSiteFile(Path("Nord.xml")));
        // The time is part of the check: refusing after the parser has built all elements would
        // give the same message, but too late.
        EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
        EXPECT_TRUE(theApp.GetMeters().empty());
        const QString reason = c.reason.isEmpty()
                                   ? FileTooLargeMessage(Path("Nord.xml"), c.bytes.size(), SITE_FILE_XML_LIMITS.maxBytes)
                                   : c.reason;
        EXPECT_EQ(m_boxes.texts, QStringList{reason + "\n\n" + DamagedFileMessage(Path("Nord.xml"), Path("Nord.xml.damaged"))});
        // Comparing the size is enough to see that the large file was kept whole and not cut at
        // the limit.
        EXPECT_EQ(QFileInfo(Path("Nord.xml.damaged")).size(), c.bytes.size());
    }
}

// A site file that is there but cannot be read at all may well be whole: the box names the
// true reason, the file is not kept aside as damaged, and no save writes over it. Imported,
// it is refused with its reason. Pipes stand in for devices.
TEST_F(SitesTest, ASiteFileThatOnlyCannotBeReadIsToldWhyAndNeitherKeptAsideNorWrittenOver)
{
    // The content is a valid site, so a refusal can only come from the way the file is stored or
    // protected.
    const QByteArray whole = SiteWith({"Demo"});
    const QString path = Path("Nord.xml");
    // LoadSiteFile gets a path while SaveSiteFile() works out its own. Unless both mean the same
    // file, the check that no save writes over it would prove nothing.
    ASSERT_EQ(QFileInfo(path), QFileInfo(theApp.GetSiteFilePath()));
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        const QString made = MakeUnreadFile(c, path, Path("device"), whole);
        ASSERT_FALSE(made.isEmpty());
        // A pipe is refused for not being a regular file, the other kinds with the system's text
        // for a denied permission.
        const QString reason = c.kind == eNotAFile::Fifo ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(EACCES);
        m_boxes.texts.clear();
        // Opening a pipe for reading normally waits until someone writes to it, so the calls run
        // under a time limit. The save is tried right after the load because an empty site would
        // otherwise replace a file that may be whole.
        ReadWithin(c, 1000, made, [&] {
            EXPECT_FALSE(theApp.LoadSiteFile(path));
            EXPECT_FALSE(theApp.SaveSiteFile());
        });
        EXPECT_TRUE(theApp.GetMeters().empty());
        const sReadRefusal refusal{EReadRefusal::Unreadable, reason, 0, 0, 0};
        // The next two checks index the list, so at least two boxes are required before going on.
        ASSERT_GE(m_boxes.texts.size(), 2);
        EXPECT_EQ(m_boxes.texts[0], UnreadFileMessage(path, refusal));
        EXPECT_EQ(m_boxes.texts[1], SaveFailedMessage(path, reason));
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, whole));

        // Another site's file of that kind, imported, is refused with its reason.
        const QString other = Path("Sued.xml");
        ASSERT_TRUE(MakeNotAFile(c.kind, other, whole));
        m_boxes.texts.clear();
        // An import reports just the refusal: the file belongs to another site, so nothing is said
        // about keeping or saving it.
        ReadWithin(c, 1000, other, [&] { EXPECT_FALSE(theApp.ImportSiteFile(ExpertPass<EAct::SiteMeters>(), other)); });
        EXPECT_EQ(m_boxes.texts, QStringList{ReadRefusalMessage(other, refusal)});
        EXPECT_FALSE(QFileInfo::exists(other + ".damaged"));
        // The next kind is made under the same name, which has to be free again.
        QFile::remove(other);
    }
}

TEST_F(SitesTest, AMeterNamedTwiceIsLoadedOnceAndTheFileKeptBeforeItIsWrittenAnew)
{
    const QByteArray twice = SiteWith({"Demo", "Other", "Demo"});
    Write("Nord.xml", twice);
    theApp.LoadSiteFile(Path("Nord.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 2u);
    EXPECT_EQ(theApp.GetMeters()[0]->GetName(), "Demo");
    EXPECT_EQ(theApp.GetMeters()[1]->GetName(), "Other");
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].contains("USM Demo mehrfach")) << m_boxes.texts[0].toStdString();
    // The file was read: the box says what was left out, not that nothing could be read.
    EXPECT_TRUE(m_boxes.texts[0].endsWith("Alles andere wurde geladen. Die Anlagendatei ist unverändert als "
                                          + Path("Nord.xml.damaged") + " aufbewahrt."))
        << m_boxes.texts[0].toStdString();
    EXPECT_FALSE(m_boxes.texts[0].contains("beschädigt")) << m_boxes.texts[0].toStdString();
    EXPECT_EQ(Read("Nord.xml.damaged"), twice);
    // The site file has been rewritten with what was loaded, so the next load finds no duplicate
    // any more.
    EXPECT_EQ(Read("Nord.xml").count("<name>Demo</name>"), 1);

    // The site's add operation refuses a name the site has, and says why.
    QString why;
    EXPECT_EQ(theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.3"), "Other", 0, 0, true, &why), nullptr);
    EXPECT_EQ(why, "USM Other schon vorhanden");
    EXPECT_EQ(theApp.GetMeters().size(), 2u);
}

// Puts one bad value at a time into a valid site. The meter itself must still load, with the
// default in place of the refused value.
TEST_F(SitesTest, ValuesOutOfRangeAreRefusedNamingTheMeterAndTheField)
{
    // Besides plain range errors there are values that would slip through a careless conversion:
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, 1000000000000000000000 does not fit
    // in 64 bits, 1e999 is beyond a double, and nan and -inf are read as numbers by many parsers.
    const struct { const char* element; const char* text; } cases[] = {
        {"ipport", "99999999999999999999"}, {"ipport", "0"}, {"ipport", "70000"}, {"ipport", "x"},
        {"mbadr", "-70000"}, {"mbadr", "256"}, {"baud", "4294967297"}, {"messwerknr", "1000000000000000000000"},
        {"performance_min_alarm", "1e999"}, {"snr_min_warning", "nan"}, {"swirl_max_alarm", "-inf"},
        {"mbtimeout", "-5"}, {"mbtimeout", "99999999"}, {"mbtimeout", "49"}, {"mbtimeout", "1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element + std::string(" ") + c.text);
        QByteArray site = SiteWith({"FT1"});
        // Places the element just before the address: for ipport and 70000 the meter then holds
        // <ipport>70000</ipport><ipadresse>10.0.0.1. With one meter in the site there is exactly
        // one place to replace.
        site.replace("<ipadresse>", QByteArray("<") + c.element + ">" + c.text + "</" + c.element + "><ipadresse>");
        Write("Nord.xml", site);
        m_boxes.texts.clear();
        theApp.LoadSiteFile(Path("Nord.xml"));
        ASSERT_EQ(theApp.GetMeters().size(), 1u);
        ASSERT_EQ(m_boxes.texts.size(), 1);
        const QString expected = QStringLiteral("USM FT1, %1 „%2“ ist ungültig").arg(c.element, c.text);
        EXPECT_TRUE(m_boxes.texts[0].contains(expected)) << m_boxes.texts[0].toStdString();
        // What was refused keeps its default, and the file is kept as it was.
        const sUsmSettings read = theApp.GetMeters()[0]->GetSettings();
        const sUsmSettings defaults;
        // All these fields are compared in every case, so a bad value that ended up in a
        // neighbouring field would show too.
        EXPECT_EQ(read.tcpPort, defaults.tcpPort);
        EXPECT_EQ(read.unit, defaults.unit);
        EXPECT_EQ(read.baudRate, defaults.baudRate);
        EXPECT_EQ(read.charTimeout, defaults.charTimeout);
        EXPECT_EQ(theApp.GetMeters()[0]->GetSerialNumber(), 0u);
        EXPECT_FALSE(read.limits.Differs(defaults.limits));
        EXPECT_EQ(Read("Nord.xml.damaged"), site);
        // A meter left in place would be updated by the next load instead of being created with
        // defaults, and a copy left behind would push the next one to ".damaged.2".
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters()[0]);
        QFile::remove(Path("Nord.xml.damaged"));
    }
    // The edges of each range are taken.
    QByteArray edges = SiteWith({"FT1"});
    // The largest values still allowed; 4294967295 is 2^32 - 1, the most a 32-bit serial number
    // can hold. Together with 65536 and above, 256 and 1001 being out, they pin the upper ends.
    edges.replace("<ipadresse>", "<ipport>65535</ipport><mbadr>255</mbadr><messwerknr>4294967295</messwerknr>"
                                 "<mbtimeout>1000</mbtimeout><ipadresse>");
    Write("Nord.xml", edges);
    m_boxes.texts.clear();
    theApp.LoadSiteFile(Path("Nord.xml"));
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(theApp.GetMeters()[0]->GetSettings().tcpPort, 65535);
    EXPECT_EQ(theApp.GetMeters()[0]->GetSettings().unit, 255);
    EXPECT_EQ(theApp.GetMeters()[0]->GetSerialNumber(), 4294967295u);
    EXPECT_EQ(theApp.GetMeters()[0]->GetSettings().charTimeout, 1000);
}

TEST_F(SitesTest, MetersSharingAConnectionLoadTheFirstAndTheMeterSettingsFindNothingToRefuse)
{
    // B shares A's address, port and unit; C only the address and port (a gateway's other
    // unit); E names D's serial port by its path.
    QByteArray shared = SiteWith({"A", "B", "C", "D", "E"});
    // The blanks around the address must not make it look like a different connection.
    shared.replace("<ipadresse>10.0.0.2<", "<ipadresse> 10.0.0.1 <");
    // The same address as A but unit 2, while A has the default unit. The unit is part of the
    // connection, so C stays.
    shared.replace("<ipadresse>10.0.0.3<", "<mbadr>2</mbadr><ipadresse>10.0.0.1<");
    // D and E keep different addresses, which do not count once mbisip is 0. What they share is
    // the serial port, written once as a name and once as a path.
    shared.replace("<mbisip>1</mbisip><ipadresse>10.0.0.4<", "<mbisip>0</mbisip><comport>ttyUSB0</comport><ipadresse>10.0.0.4<");
    shared.replace("<mbisip>1</mbisip><ipadresse>10.0.0.5<", "<mbisip>0</mbisip><comport>/dev/ttyUSB0</comport><ipadresse>10.0.0.5<");
    Write("Nord.xml", shared);
    theApp.LoadSiteFile(Path("Nord.xml"));
    QStringList names;
    for (const CUSM* meter : theApp.GetMeters())
        names << meter->GetName();
    // The first meter on a connection wins, in the order of the file: B yields to A and E to D.
    EXPECT_EQ(names, QStringList({"A", "C", "D"}));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    const QString site = "Die Anlagendatei " + Path("Nord.xml");
    EXPECT_EQ(m_boxes.texts[0], site + ": USM B wird über dieselbe Verbindung erreicht wie USM A und wurde nicht geladen.\n\n"
                                    + site + ": USM E wird über dieselbe Verbindung erreicht wie USM D und wurde nicht "
                                             "geladen.\n\nAlles andere wurde geladen. Die Anlagendatei ist unverändert als "
                                    + Path("Nord.xml.damaged") + " aufbewahrt.");
    EXPECT_EQ(Read("Nord.xml.damaged"), shared);
    EXPECT_FALSE(Read("Nord.xml").contains("<name>B</name>"));

    // What loaded, the connection page takes as it stands.
    for (CUSM* meter : theApp.GetMeters()) {
        // A copy, since ReadConnectionEntries is also given the record and the meter's own
        // settings should stay untouched.
        sUsmSettings record = meter->GetSettings();
        EXPECT_FALSE(ReadConnectionEntries(EntriesOfRecord(record), OtherConnections(theApp.GetMeters(), meter), record))
            << meter->GetName().toStdString();
    }
}

// Checks the whole text of the box for each kind of omission: the reason names the meter, field or
// section, and the closing sentence says that the rest was loaded and where the original is.
TEST_F(SitesTest, TheBoxOfASiteFileThatWasReadSaysWhatWasLeftOut)
{
    // One more than the limit, so M65 is the first and only meter left out.
    QStringList many;
    for (int i = 1; i <= 65; ++i)
        many << QStringLiteral("M%1").arg(i);
    const QString site = "Die Anlagendatei " + Path("Nord.xml");
    const struct
    {
        const char* what;
        QByteArray file;
        QString leftOut; // empty: the file loads whole, without a box
    } cases[] = {
        {"a time-out below the range",
         SiteWith({"FT1"}).replace("<ipadresse>", "<mbtimeout>-5</mbtimeout><ipadresse>"),
         site + ": USM FT1, mbtimeout „-5“ ist ungültig und wurde nicht übernommen."},
        {"a time-out far above the range",
         SiteWith({"FT1"}).replace("<ipadresse>", "<mbtimeout>99999999</mbtimeout><ipadresse>"),
         site + ": USM FT1, mbtimeout „99999999“ ist ungültig und wurde nicht übernommen."},
        {"a time-out in range", SiteWith({"FT1"}).replace("<ipadresse>", "<mbtimeout>300</mbtimeout><ipadresse>"), {}},
        {"two meters at one address, port and unit",
         SiteWith({"A", "B"}).replace("<ipadresse>10.0.0.2<", "<ipadresse>10.0.0.1<"),
         site + ": USM B wird über dieselbe Verbindung erreicht wie USM A und wurde nicht geladen."},
        {"a meter named twice", SiteWith({"Demo", "Other", "Demo"}),
         site + " enthält den USM Demo mehrfach. Nur der erste Eintrag wurde geladen."},
        {"more than 64 meters", SiteWith(many),
         site + " enthält mehr als 64 USMs. USM M65 und alle folgenden wurden nicht geladen."},
        {"a list entry of an unknown value",
         SiteWith({"FT1"}).replace("<vlist title=\"L\"/>", "<vlist title=\"L\"><entry macro=\"KeinWert\"/></vlist>"),
         site + ": Einträge unter „usrlist“, die nicht gelesen werden konnten, wurden ausgelassen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Nord.xml", c.file);
        m_boxes.texts.clear();
        theApp.LoadSiteFile(Path("Nord.xml"));
        EXPECT_FALSE(theApp.GetMeters().empty());
        if (c.leftOut.isEmpty()) {
            // Joined into one string, so a failure prints the text of an unexpected box and not
            // just a count.
            EXPECT_EQ(m_boxes.texts.join('|'), QString());
            EXPECT_FALSE(QFile::exists(Path("Nord.xml.damaged")));
            // 300 is the value of the one case without a box. The guard is needed because the
            // check for an empty list above does not end the test.
            EXPECT_EQ(theApp.GetMeters().empty() ? 0 : theApp.GetMeters()[0]->GetSettings().charTimeout, 300);
        } else {
            // The file was read and loaded but for what the box names.
            EXPECT_EQ(m_boxes.texts.join('|'), c.leftOut + "\n\nAlles andere wurde geladen. Die Anlagendatei ist "
                                                           "unverändert als " + Path("Nord.xml.damaged") + " aufbewahrt.");
            EXPECT_EQ(Read("Nord.xml.damaged"), c.file);
        }
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        // The lists live outside the meters and would be carried into the next case, where the
        // site's own list comes again.
        ClearSiteLists();
        QFile::remove(Path("Nord.xml.damaged"));
    }
}

TEST_F(SitesTest, MetersBeyondTheLimitAreRefusedAtLoadAndWhenAdded)
{
    // A site file of thousands of meters loads the first 64 and tells the user at once.
    QStringList names;
    for (int i = 1; i <= 2000; ++i)
        names << QStringLiteral("M%1").arg(i);
    const QByteArray many = SiteWith(names);
    Write("Nord.xml", many);
    QElapsedTimer loading;
    loading.start();
    theApp.LoadSiteFile(Path("Nord.xml"));
    std::cout << "a site file of 2000 meters loaded in " << loading.elapsed() << " ms\n";
    ASSERT_EQ(theApp.GetMeters().size(), CAppCore::MAX_USMS_PER_SITE);
    EXPECT_EQ(theApp.GetMeters().back()->GetName(), "M64");
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].contains("mehr als 64 USMs. USM M65 und alle folgenden")) << m_boxes.texts[0].toStdString();
    EXPECT_TRUE(m_boxes.texts[0].contains("Alles andere wurde geladen.")) << m_boxes.texts[0].toStdString();
    EXPECT_FALSE(m_boxes.texts[0].contains("beschädigt")) << m_boxes.texts[0].toStdString();
    // The copy still has all 2000 meters, so nothing is lost although Nord.xml now ends with M64.
    EXPECT_EQ(Read("Nord.xml.damaged"), many);
    EXPECT_TRUE(Read("Nord.xml").contains("<name>M64</name>"));
    EXPECT_FALSE(Read("Nord.xml").contains("<name>M65</name>"));

    // The site is full: an added meter is refused with the reason a dialog can show.
    QString why;
    EXPECT_EQ(theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.3"), "Extra", 0, 0, true, &why), nullptr);
    EXPECT_EQ(why, "Eine Anlage kann höchstens 64 USMs haben.");
    EXPECT_EQ(theApp.GetMeters().size(), CAppCore::MAX_USMS_PER_SITE);
    EXPECT_FALSE(Read("Nord.xml").contains("Extra"));
}

// A failed save must not cost the previous one: the file on disk keeps its old bytes, although the
// new meter is in the list.
TEST_F(SitesTest, ASiteFileThatCannotBeSavedOnAFullDiskStaysAsItWasAndTheUserIsTold)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    // Saved while there is still room, which gives the later comparison a file with known content.
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "M1", 0, 0, true);
    const QByteArray before = Read("Nord.xml");
    ASSERT_TRUE(before.contains("<name>M1</name>"));
    disk.Fill();
    m_boxes.texts.clear();
    // Adding a meter saves the site, and this time there is no space left for it.
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.2"), "M2", 0, 0, true);
    EXPECT_EQ(Read("Nord.xml"), before);
    ASSERT_FALSE(m_boxes.texts.isEmpty());
    EXPECT_TRUE(m_boxes.texts.last().startsWith("Die Datei " + disk.Path("Nord.xml") + " konnte nicht gespeichert werden"))
        << m_boxes.texts.last().toStdString();
    // The meters are removed while theApp still points at the small disk. After switching back,
    // each removal would write the site into the ordinary test folder.
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    // disk is destroyed at the end of this function, before TearDown runs, so theApp must not be
    // left pointing at it.
    theApp.SetSettingsDir(m_dir.path());
}

TEST_F(SitesTest, ImportKeepsTheSiteListsAndAForeignFileChangesNothing)
{
    // Each (meters in the site, meters in the file): the saved site file ends with the
    // lists, plots and presets of both.
    for (const auto& [inSite, inFile] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}}) {
        // Each round starts from nothing, or the lists and presets of the last round would satisfy
        // the checks of this one.
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        ClearSiteLists();
        AgaPresets().RemoveUserPresets();
        Write("Nord.xml", "<site><usms/><usrlist><vlist title=\"Alt\"><entry macro=\"Cm\" usm=\"SELECTED_USM\"/>"
                          "</vlist></usrlist><aga10presets><preset name=\"AltGas\"/></aga10presets></site>");
        ASSERT_TRUE(theApp.LoadSiteFile(Path("Nord.xml")));
        for (int i = 0; i < inSite; ++i)
            theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), QString("S%1").arg(i), 0, 0, true);
        QStringList names;
        for (int i = 0; i < inFile; ++i)
            names << QString("F%1").arg(i);
        QByteArray imported = SiteWith(names);
        // SiteWith already brings the list L and the preset P. The plot is added here so that the
        // import carries all three kinds.
        imported.replace("</site>", "<usrplot><plist name=\"Neu\"><entry macro=\"Cm\" usm=\"SELECTED_USM\" "
                                    "color=\"#000000\" wmin=\"0\" wmax=\"1\" linetype=\"1\"/></plist></usrplot></site>");
        Write("import.xml", imported);
        // The pairs cover an import that only updates meters, one that also removes some and one
        // that also adds some. Removing and adding save the site in between, which must not drop
        // the lists of either side.
        ASSERT_TRUE(theApp.ImportSiteFile(ExpertPass<EAct::SiteMeters>(), Path("import.xml")));
        const QByteArray saved = Read("Nord.xml");
        for (const char* part : {"<vlist title=\"Alt\" ", "<vlist title=\"L\" ", "<plist name=\"Neu\" ",
                                 "<preset name=\"AltGas\"", "<preset name=\"P\""})
            EXPECT_TRUE(saved.contains(part)) << part << " " << inSite << "/" << inFile;
    }

    // A file of another kind is refused with a message; the site file and an earlier
    // damaged copy stay as they are.
    Write("Nord.xml.damaged", "earlier copy");
    const QByteArray site = Read("Nord.xml");
    Write("other.xml", "<winconf version=\"1\"/>");
    m_boxes.texts.clear();
    // winconf is well-formed XML with the wrong root. The file is the user's and not this site's,
    // so it is neither moved nor kept aside.
    EXPECT_FALSE(theApp.ImportSiteFile(ExpertPass<EAct::SiteMeters>(), Path("other.xml")));
    EXPECT_EQ(m_boxes.texts, QStringList{"Die Datei " + Path("other.xml") + " ist keine lesbare Anlagendatei."});
    // Forces a save after the refused import, to show that the refusal has not left a pending
    // damaged copy to be made with the next write.
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.9"), "Z", 0, 0, true);
    EXPECT_EQ(Read("Nord.xml.damaged"), "earlier copy");
    EXPECT_TRUE(QFile::exists(Path("other.xml")));
    EXPECT_FALSE(QFile::exists(Path("Nord.xml.damaged.2")));
    // Proves that the save did take place; without it the checks above would hold trivially.
    EXPECT_NE(Read("Nord.xml"), site);
}

// Entries in a file name their meter by position, which changes when meters move or leave. A stays
// at 0, B at 1 and C at 2 until the move.
TEST_F(SitesTest, MeterEntriesOfListsAndPlotsFollowTheirMeter)
{
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "A", 0, 0, false);
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.2"), "B", 0, 0, false);
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.3"), "C", 0, 0, false);
    Write("lists.xml", "<site><usrlist>"
                       "<vlist title=\"nurB\"><entry macro=\"Cm\" usm=\"1\"/></vlist>"
                       "<vlist title=\"BC\"><entry macro=\"Cm\" usm=\"1\"/><entry macro=\"Vwk\" usm=\"2\"/></vlist>"
                       "<vlist title=\"leer\"/>"
                       "<vlist title=\"fremd\"><entry macro=\"Cm\" usm=\"7\"/><entry macro=\"Vwk\" usm=\"ALL_USM\"/></vlist>"
                       "</usrlist><usrplot><plist name=\"p\"><entry macro=\"Cm\" usm=\"1\" color=\"#ff0000\"/>"
                       "</plist></usrplot></site>");
    // The two readers are called directly, so the three meters above stay as they are;
    // LoadSiteFile would fit the meter list to the file as well.
    XmlNodeOwner root(XmlLoadFile(Path("lists.xml"), SITE_FILE_XML_LIMITS, nullptr, false));
    ReadSiteValueLists(XmlFindChild(root.get(), "usrlist"), Path("lists.xml"));
    ReadSitePlotLists(XmlFindChild(root.get(), "usrplot"), Path("lists.xml"));

    // C moves to the front: the entries keep naming C, now at position 0.
    theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), 2, 0);
    QByteArray saved = Read("Nord.xml");
    EXPECT_TRUE(saved.contains("<entry macro=\"Vwk\" usm=\"0\"/>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<entry macro=\"Cm\" usm=\"2\"/>"));
    // A position outside the meter list was dropped when read.
    EXPECT_FALSE(saved.contains("usm=\"7\""));

    // B leaves: its entries go, and with them the list and the plot that held only B.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.FindUsm("B"));
    saved = Read("Nord.xml");
    EXPECT_FALSE(saved.contains("nurB"));
    EXPECT_FALSE(saved.contains("<plist"));
    // The text runs from the end of the list's opening tag to its closing tag, which shows that
    // C's entry is the only one left in "BC".
    EXPECT_TRUE(saved.contains("title_es=\"\">\n      <entry macro=\"Vwk\" usm=\"0\"/>\n    </vlist>"))
        << saved.constData();
    // A list that was empty from the start stays. Only lists that lose their last entry with the
    // meter go.
    EXPECT_TRUE(saved.contains("<vlist title=\"leer\" "));
    // ALL_USM names no position, so neither the move nor the removal touches it.
    EXPECT_TRUE(saved.contains("<entry macro=\"Vwk\" usm=\"ALL_USM\"/>"));
}

// The limit has to leave room for whatever the application adds to a name. The lock adds the most
// here: 50 bytes of prefix and 5 for ".lock".
TEST_F(SitesTest, LongNamesAreRefusedForSitesAndMeters)
{
    const QString longest = QString(MAX_NAME_FILE_BYTES, u'n');
    const QString tooLong = longest + u'n';
    EXPECT_TRUE(CQuorvalentApp::IsValidMeterName(longest));
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(tooLong));
    // ä takes two bytes in UTF-8, so half the limit plus one characters are already too many
    // bytes, though far fewer characters than the limit.
    EXPECT_FALSE(CQuorvalentApp::IsValidMeterName(QString(MAX_NAME_FILE_BYTES / 2 + 1, u'ä'))); // counted in bytes
    EXPECT_FALSE(theApp.CheckNewSiteName(nullptr, tooLong));
    EXPECT_EQ(m_boxes.texts, QStringList{"Der Name ist zu lang."});
    // The longest name makes every file and the lock.
    ASSERT_TRUE(theApp.CreateSiteMutex(longest));
    theApp.SetSiteName(longest);
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), longest, 0, 0, true);
    EXPECT_TRUE(QFile::exists(Path(longest + ".xml")));
    // The meter has the same longest name, and its ".ref.csv" is longer than the ".xml" of the
    // site.
    EXPECT_TRUE(meter->GetRefValues()->Save());
    EXPECT_TRUE(QFile::exists(Path(longest + ".ref.csv")));
}

// A lock can fail because someone holds it or because it cannot be created. The user must be told
// which, as only the first means that the site is open elsewhere.
TEST_F(SitesTest, ALockThatCannotBeMadeIsNotAnotherInstance)
{
    // The folder is not created, so making any file in it fails.
    theApp.SetSettingsDir(Path("missing"));
    EXPECT_FALSE(theApp.CreateSiteMutex("Nord"));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Sperrdatei ")) << m_boxes.texts[0].toStdString();
    EXPECT_TRUE(m_boxes.texts[0].contains(Path("missing"))) << m_boxes.texts[0].toStdString();
    // The system's reason.
    EXPECT_TRUE(m_boxes.texts[0].contains(" (No such file or directory). ")) << m_boxes.texts[0].toStdString();
    EXPECT_FALSE(m_boxes.texts[0].contains("läuft schon"));
    theApp.SetSettingsDir(m_dir.path());
}

// A kill between making the site's lock and writing its owner into it leaves an empty lock
// that no process holds. It goes at the start, where every later start was refused as a
// second instance, and the site selector takes it for no instance either. An empty lock that
// a process holds (it is about to write its owner) stays.
TEST_F(SitesTest, AnEmptySiteLockThatNoProcessHoldsGoesAtTheStart)
{
    const QString lock = Path(LOCK_PREFIX + "DemoK.lock");
    const auto makeEmptyLock = [&lock] {
        QFile empty(lock);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    };
    makeEmptyLock();
    EXPECT_FALSE(theApp.IsSiteInUse("DemoK"));
    // Made again so that the start surely meets an empty lock, whatever the query above did with
    // the first one.
    makeEmptyLock();
    EXPECT_TRUE(theApp.CreateSiteMutex("DemoK"));
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('\n').toStdString();
    // The lock now names its owner, so the site counts as in use even though the owner is this
    // same process.
    EXPECT_TRUE(theApp.IsSiteInUse("DemoK"));

    // Takes theApp to another site, so that DemoK is reported as in use below because of the flock
    // and not because of theApp's own lock.
    EXPECT_TRUE(theApp.CreateSiteMutex("Nord"));
    makeEmptyLock();
    const int held = open(QFile::encodeName(lock).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock belongs to the opened file and not to the process, so this handle blocks another one
    // opened in the same process and can play the second instance.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(theApp.IsSiteInUse("DemoK"));
    EXPECT_TRUE(QFile::exists(lock));
    // Closing the last descriptor also releases the flock.
    close(held);
}

// On a full disk the site list cannot take a rename: the site keeps its name and its file,
// and the box names "sites.xml" and why. The file was renamed while the list kept the old
// name, whose site then opened empty, and nothing was said.
TEST_F(SitesTest, ARenameTheSiteListCannotTakeOnAFullDiskIsNotMade)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    theApp.SetSiteName("Base");
    ASSERT_TRUE(theApp.CreateSiteMutex("Base"));
    // Gives the site a file on the small disk, since a rename has to move it.
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "M1", 0, 0, true);
    {
        // The inner scope closes the file, so its content is written out before the disk is
        // filled.
        QFile sites(disk.Path("sites.xml"));
        ASSERT_TRUE(sites.open(QIODevice::WriteOnly));
        sites.write(R"(<sites><site name="Base"/></sites>)");
    }
    const QByteArray before = Read("sites.xml");
    disk.Fill();
    m_boxes.texts.clear();
    EXPECT_FALSE(theApp.RenameSite("Renamed"));
    // Room is made before the checks, and the rename is then tried again: the failed attempt must
    // leave nothing that hinders a second one.
    disk.Free();
    EXPECT_EQ(theApp.GetSiteName(), "Base");
    EXPECT_TRUE(QFile::exists(disk.Path("Base.xml")));
    EXPECT_FALSE(QFile::exists(disk.Path("Renamed.xml")));
    EXPECT_EQ(Read("sites.xml"), before);
    EXPECT_EQ(m_boxes.texts, QStringList{FullDiskSaveMessage(disk.Path("sites.xml"))
                                         + "\n\nDie Anlage behält ihren Namen Base."});
    // With room again the rename is made, list and all.
    EXPECT_TRUE(theApp.RenameSite("Renamed"));
    EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="Renamed"/>)"));
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    // The name and folder go back only after the meters are gone, since each removal still writes
    // to the renamed site's file on the small disk.
    theApp.SetSiteName("Nord");
    theApp.SetSettingsDir(m_dir.path());
}

TEST_F(SitesTest, NewSiteNamesAreChecked)
{
    // A site counts as existing as soon as its file does; this one has no meters and is in no site
    // list.
    Write("Vorhanden.xml", SiteWith({}));
    const struct
    {
        const char* name;
        // Null means that the name is accepted and no box appears.
        const char* message;
    } cases[] = {{"", "Anlagenname fehlt"},
                 {"a/b", "Der Name muss ein gültiger Filename sein"},
                 {"Site", "Site hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"USRPLOT", "USRPLOT hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"Gas_ISP", "Gas_ISP hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 // The vector parametrisation's settings, before they were first saved.
                 {"bodyDataSettings", "bodyDataSettings hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."},
                 {"Vorhanden", "Anlage Vorhanden schon vorhanden"},
                 {"Ispringen", nullptr}};
    // Reserved names are refused whatever their case, as USRPLOT and Gas_ISP show, the latter
    // being the pattern of a meter's "_isp.xml" file. Ispringen merely begins with those letters
    // and is allowed.
    for (const auto& c : cases) {
        m_boxes.texts.clear();
        EXPECT_EQ(theApp.CheckNewSiteName(nullptr, QString::fromUtf8(c.name)), c.message == nullptr) << c.name;
        // value(0) is empty when there is no box, so the same line covers the accepted name.
        EXPECT_EQ(m_boxes.texts.value(0), QString::fromUtf8(c.message ? c.message : "")) << c.name;
    }
    // The path is built even from a name the check would refuse: blanks at the ends are cut and
    // the slash becomes an underscore, so the result stays inside the settings folder.
    EXPECT_EQ(theApp.GetSiteFilePath(" a/b "), Path("a_b.xml"));
}

// A site's name is in its file, its lock and the site list, a meter's name in three files of its
// own and in the site file. Each rename must carry all of them along.
TEST_F(SitesTest, RenamesMoveTheSiteFileTheLockAndTheMeterFiles)
{
    theApp.SetSiteName("Alt");
    ASSERT_TRUE(theApp.CreateSiteMutex("Alt"));
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp("10.0.0.1"), "M1", 0, 0, true);
    // Alt stands in the tree twice, at the top and in a folder, to show that one rename changes
    // one entry.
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
    // A second QLockFile fails while theApp holds the new lock, even within one process; 0 means
    // it does not wait.
    EXPECT_FALSE(newLock.tryLock(0));
    QLockFile oldLock(Path(LOCK_PREFIX + "Alt.lock"));
    // Getting the old lock proves that the rename released it.
    EXPECT_TRUE(oldLock.tryLock(0));

    // A name that already stands in the tree: the file moves, the tree stays.
    ASSERT_TRUE(theApp.RenameSite("Alt2"));
    // Written after the rename to Alt2, so that the tree has both the current name and the one to
    // come. Renaming the entry would list Dritte twice.
    Write("sites.xml", "<sites><site name=\"Alt2\"/><site name=\"Dritte\"/></sites>");
    const QByteArray before = Read("sites.xml");
    ASSERT_TRUE(theApp.RenameSite("Dritte"));
    EXPECT_EQ(Read("sites.xml"), before);

    // Only the meter changes here; the site is called Dritte by now, so that is the file where the
    // new name has to appear.
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), meter, "M9");
    for (const char* name : {"M9_isp.xml", "M9.par.cfg", "M9.ref.csv"})
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
    for (const char* name : {"M1_isp.xml", "M1.par.cfg", "M1.ref.csv"})
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
    EXPECT_TRUE(Read("Dritte.xml").contains("<name>M9</name>"));
}

TEST_F(SitesTest, CommandLineMeterNameAndPort)
{
    sUsmSettings record;
    QString name;
    // The address argument carries the port after a colon, and the two end up in separate fields.
    theApp.SetArguments({"quorvalent", "--ip", "127.0.0.1:1502", "--usmname", "Demo"});
    ASSERT_TRUE(theApp.ParseCommandLine(record, name));
    EXPECT_EQ(record.ipAddress, "127.0.0.1");
    EXPECT_EQ(record.tcpPort, 1502);
    EXPECT_EQ(name, "Demo");
    // The name is held to the same rule as names in a site file, so a path into the parent folder
    // is refused with a box.
    theApp.SetArguments({"quorvalent", "--ip", "10.0.0.1", "--usmname", "../Demo"});
    EXPECT_FALSE(theApp.ParseCommandLine(record, name));
    EXPECT_EQ(m_boxes.texts.size(), 1);
    // The refusal spoke the settings' language; the tests after this one speak German.
    theApp.SetLanguage(LANG_DE);
    // Without --ip there is nothing to set up. That is a success, not an error, and the meter
    // given earlier no longer counts.
    theApp.SetArguments({"quorvalent"});
    EXPECT_TRUE(theApp.ParseCommandLine(record, name));
    EXPECT_FALSE(theApp.IsCommandLineMeter());
}

TEST_F(SitesTest, SecondLockOfASiteIsRefused)
{
    // Plays the second instance by holding the lock file that theApp would make for the site Nord.
    QLockFile other(Path(LOCK_PREFIX + "Nord.lock"));
    ASSERT_TRUE(other.tryLock(0));
    // The blanks are cut for the lock's file name, so " Nord " meets the lock of Nord. The message
    // still shows the name as it was passed.
    EXPECT_FALSE(theApp.CreateSiteMutex(" Nord "));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "Quorvalent läuft schon\n(Anlage:  Nord )");
    other.unlock();
    // The refused attempt leaves nothing behind, and the lock can be had as soon as its holder
    // lets go.
    EXPECT_TRUE(theApp.CreateSiteMutex("Nord"));
}

} // namespace
