/*
 * Tests the XML functions from both ends. Trees built node by node are saved, read back through
 * XmlLoadFile and also handed to xmllint, while hand-written bytes show how values, broken input,
 * entities and oversized files are treated. Input goes through a QTemporaryDir, is loaded under
 * SITE_FILE_XML_LIMITS and ends up in an XmlNodeOwner, which tests false when the load gave null.
 * CMessageBoxCapture collects the error boxes so that tests can count them and compare their text.
 * Tests that write or read decimal fractions select the runtime language first, because the
 * decimal sign depends on it.
 */
#include "core/app/SiteFileLimits.h"
#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/util/Xml.h"
#include "core/util/XmlShape.h"
#include "support/MessageBoxCapture.h"
#include "support/TimeBound.h"
#include "support/ToolRun.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <ctime>

namespace {

// Takes the verdict from the exit code of xmllint, which is 0 for a well-formed file. --nonet
// keeps the tool off the network and --noout drops the printed tree.
bool XmllintAccepts(const QString& path)
{
    return RunProgram("xmllint", {"--noout", "--nonet", path}).exitCode == 0;
}

// Writes the bytes to in.xml and loads them without an error box. The name is the same on each
// call, so a second Load in the same folder overwrites the first file; the tree of the first call
// does not depend on it any more.
XmlNodeOwner Load(const QTemporaryDir& dir, const QByteArray& xml)
{
    return XmlNodeOwner(XmlLoadFile(WriteBytes(dir, "in.xml", xml), SITE_FILE_XML_LIMITS, nullptr, false));
}

// A site file as large as a real one gets: 64 meters, and a value list and a plot list that
// name each of a catalogue's 290 values of each meter on its own.
QString SaveLargestSiteFile(const QTemporaryDir& dir)
{
    // 64 * 290 gives 18560 values. Each costs 3 nodes in the value list (the element and 2
    // attributes) and 7 in the plot list (the element and 6 attributes), so the two lists alone
    // hold 185600 elements and attributes.
    constexpr int METERS = 64, VALUES = 290;
    xmlNode* site = XmlNewElement("site");
    for (const char* name : {"client", "location", "country", "image_for_reports"})
        XmlAddAttr(site, name, u"Gasverdichterstation Nord-Ost, Halle 2");
    // One settings object serves all meters; only the name passed to WriteXml changes. The long
    // address and port texts make each meter's part of the file large.
    sUsmSettings settings;
    settings.ipAddress = QStringLiteral("192.168.100.200");
    settings.comPort = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0");
    xmlNode* usms = XmlAddChild(site, "usms");
    for (int meter = 0; meter < METERS; ++meter)
        settings.WriteXml(usms, QStringLiteral("Messstrecke %1 Nord").arg(meter), 4'000'000'000u, 1);
    xmlNode* vlist = XmlAddChild(XmlAddChild(site, "usrlist"), "vlist");
    xmlNode* plist = XmlAddChild(XmlAddChild(site, "usrplot"), "plist");
    // The titles are filled in for the plain name and four language suffixes, again to reach the
    // full size.
    for (const char* name : {"title", "title_de", "title_ru", "title_pl", "title_es"})
        XmlAddAttr(vlist, name, u"Alle Werte aller Messstrecken");
    for (const char* name : {"name", "name_de", "name_ru", "name_pl", "name_es"})
        XmlAddAttr(plist, name, u"Alle Werte aller Messstrecken");
    // The same pass fills both lists, so each pair of meter and value occurs exactly once in each
    // of them.
    for (int meter = 0; meter < METERS; ++meter) {
        for (int value = 0; value < VALUES; ++value) {
            const QString macro = QStringLiteral("Kennwert%1").arg(value);
            xmlNode* entry = XmlAddChild(vlist, "entry");
            XmlAddAttr(entry, "macro", macro);
            XmlAddAttrInt(entry, "usm", meter);
            entry = XmlAddChild(plist, "entry");
            XmlAddAttr(entry, "macro", macro);
            XmlAddAttrInt(entry, "usm", meter);
            XmlAddAttr(entry, "color", u"#84bd00");
            XmlAddAttr(entry, "wmin", u"-12345.678");
            XmlAddAttr(entry, "wmax", u"12345.678");
            XmlAddAttrInt(entry, "linetype", 1);
        }
    }
    const QString path = dir.filePath("largest.xml");
    // An empty path tells the caller that the save failed; FilesOfOursStillLoad checks it before
    // using the file.
    return XmlSaveFile(path, site) ? path : QString();
}

// Widens Latin-1 bytes to UTF-16 in the given byte order. The encoder writes no byte order mark by
// default, so a case that wants one puts the bytes in front itself.
QByteArray Utf16(const QByteArray& latin1, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding)(QString::fromLatin1(latin1));
}

} // namespace

TEST(Xml, SavedFilesReadBackAndPassXmllint)
{
    // Language 0 writes a decimal comma, so the check for 1.500000 below proves that the saved
    // number does not follow the language.
    SelectRuntimeLocale(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("site.xml");
    // Holds what XML treats specially: markup characters, both quotes, non-ASCII letters, a CR LF
    // pair, and two code units that XML 1.0 forbids, the control character 0x01 and a lone
    // surrogate.
    const QString awkward = QString::fromUtf8("a & b < c > \"d\" 'e' ü €\r\nnext") + QChar(0x01) + QChar(0xD800);
    xmlNode* root = XmlNewElement("site");
    XmlAddAttr(root, "name", awkward);
    // Adding the same name again has to replace the value. Two attributes of one name would make
    // the file malformed, and xmllint would reject it.
    XmlAddAttr(root, "name", u"second");
    // The first two bytes are a valid UTF-8 letter, the third can not occur in UTF-8. It comes
    // back as U+FFFD, and the letter before it is kept.
    XmlAddAttrA(root, "raw", "\xC3\xBC\xFF");
    XmlAddAttrInt(root, "count", -7);
    XmlSetAttr(root, "image", u"x.png");
    XmlSetAttr(root, "image", u"y.png");
    xmlNode* usm = XmlAddChild(root, "usm");
    XmlAddChildText(usm, "text", awkward);
    XmlAddChildInt(usm, "int", -42);
    XmlAddChildUInt(usm, "uint", 4294967295u);
    XmlAddChildDouble(usm, "double", 1.5);
    XmlAddChildBool(usm, "flag", true);
    XmlAddChildText(usm, "empty", u"");
    // A null parent or a null name gives null instead of a node, and the tree stays as it was.
    EXPECT_EQ(XmlAddChild(nullptr, "x"), nullptr);
    EXPECT_EQ(XmlAddChild(usm, nullptr), nullptr);
    ASSERT_TRUE(XmlSaveFile(path, root));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_TRUE(bytes.contains("<double>1.500000</double>"));
    EXPECT_TRUE(bytes.contains("\n  <usm>\n"));
    // A second parser has to accept the file, so that an error shared by the writer and the loader
    // does not pass unseen.
    EXPECT_TRUE(XmllintAccepts(path));

    const XmlNodeOwner loaded(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, true));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(XmlCompareName(loaded.get(), "site"), 0);
    EXPECT_EQ(XmlGetAttr(loaded.get(), "name"), "second");
    EXPECT_EQ(XmlGetAttr(loaded.get(), "raw"), QString::fromUtf8("ü\xEF\xBF\xBD"));
    EXPECT_EQ(XmlGetAttr(loaded.get(), "image"), "y.png");
    const xmlNode* readUsm = XmlFindChild(loaded.get(), "usm");
    ASSERT_NE(readUsm, nullptr);
    QString text;
    EXPECT_TRUE(XmlGetChildText(readUsm, "text", text));
    QString expected = awkward;
    // Only the two forbidden code units change, each into U+FFFD. The CR LF pair must come back
    // whole, although a parser turns a literal CR LF into a single LF; the CR survives only if it
    // was written as a character reference.
    expected.replace(QChar(0x01), QChar(QChar::ReplacementCharacter));
    expected.replace(QChar(0xD800), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(text, expected);
    int i = 0;
    unsigned u = 0;
    double d = 0;
    bool flag = false;
    EXPECT_TRUE(XmlGetChildInt(readUsm, "int", i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(XmlGetChildUInt(readUsm, "uint", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(XmlGetChildDouble(readUsm, "double", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(XmlGetChildBool(readUsm, "flag", flag));
    EXPECT_TRUE(flag);
    // The variable still holds -42 from the child element, so a reader that returned true without
    // storing would be caught by the next check.
    EXPECT_TRUE(XmlGetAttrInt(loaded.get(), "count", i));
    EXPECT_EQ(i, -7);
}

// Covers the typed readers and their different strictness. Child elements accept leading white
// space and trailing text for integers, attributes take the whole value or nothing; a missing or
// unreadable value returns false and leaves the caller's variable alone.
TEST(Xml, TypedReaders)
{
    QTemporaryDir dir;
    const XmlNodeOwner root = Load(dir, "<r a=\"12 \" b=\"12\" c=\"True\" d=\"yes\" e=\"x1\" f=\"\">\n"
                                        "  <int> 12</int><tail>12abc</tail><neg>-1</neg><max>4294967295</max>"
                                        "<comma>1,5</comma><point>1.5</point><bad>abc</bad>"
                                        "<True>True</True><false>false</false><empty/><big>99999999999</big>"
                                        "</r>");
    ASSERT_TRUE(root);
    // Both languages must read 1,5 and 1.5 as the same number, whatever decimal sign the language
    // itself uses.
    for (int language : {0, 1}) {
        SelectRuntimeLocale(language);
        double d = 0;
        EXPECT_TRUE(XmlGetChildDouble(root.get(), "comma", d));
        EXPECT_EQ(d, 1.5);
        EXPECT_TRUE(XmlGetChildDouble(root.get(), "point", d));
        EXPECT_EQ(d, 1.5);
    }
    // Each case starts with 5 in the variable, so a failed read must return false and still show
    // 5. The case "tail" reads 12 out of 12abc, while "big" holds 99999999999, which does not fit
    // an int and is refused rather than cut.
    struct sIntCase
    {
        const char* name;
        bool ok;
        int value;
    } ints[] = {{"int", true, 12}, {"tail", true, 12}, {"bad", false, 5}, {"empty", false, 5},
                {"missing", false, 5}, {"big", false, 5}};
    for (const sIntCase& c : ints) {
        int value = 5;
        EXPECT_EQ(XmlGetChildInt(root.get(), c.name, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    unsigned u = 5;
    // A minus sign is refused. A plain strtoul would accept -1 and wrap it round to a huge number.
    EXPECT_FALSE(XmlGetChildUInt(root.get(), "neg", u));
    EXPECT_FALSE(XmlGetChildUInt(root.get(), "empty", u));
    EXPECT_EQ(u, 5u);
    EXPECT_TRUE(XmlGetChildUInt(root.get(), "max", u));
    EXPECT_EQ(u, 4294967295u);
    double d = 3;
    EXPECT_FALSE(XmlGetChildDouble(root.get(), "bad", d));
    EXPECT_EQ(d, 3);

    bool flag = true;
    // For a child element "True" with a capital is no boolean and the flag keeps its value,
    // whereas the attribute reader below accepts that spelling.
    EXPECT_FALSE(XmlGetChildBool(root.get(), "True", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(XmlGetChildBool(root.get(), "false", flag));
    EXPECT_FALSE(flag);

    int value = 5;
    // The value is "12 " with a trailing blank, which is enough for the attribute reader to refuse
    // it. The child element " 12" was accepted above.
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "a", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "e", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "f", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "missing", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(XmlGetAttrInt(root.get(), "b", value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(XmlGetAttrBool(root.get(), "c", flag));
    EXPECT_TRUE(flag);
    // An attribute that is present but is not a spelling of true counts as read and gives false.
    // Only a missing attribute returns false and keeps the default, as the next lines show.
    EXPECT_TRUE(XmlGetAttrBool(root.get(), "d", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(XmlGetAttrBool(root.get(), "missing", flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(XmlGetAttr(root.get(), "missing"), "");
    EXPECT_EQ(XmlGetAttr(nullptr, "a"), "");

    QString text = "old";
    // An empty element is a found value and overwrites the text with an empty one, unlike a
    // missing element, which leaves "old" in place.
    EXPECT_TRUE(XmlGetChildText(root.get(), "empty", text));
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_FALSE(XmlGetChildText(root.get(), "missing", text));
    EXPECT_FALSE(XmlGetChildText(nullptr, nullptr, text));
    EXPECT_EQ(text, "old");
    // With a null name the function reads the text of the node itself instead of a child's, and it
    // does not trim the leading blank.
    EXPECT_TRUE(XmlGetChildText(XmlFindChild(root.get(), "int"), nullptr, text));
    EXPECT_EQ(text, " 12");

    // White space between elements leaves no text nodes.
    for (const xmlNode* child = root->children; child; child = child->next)
        EXPECT_EQ(child->type, XML_ELEMENT_NODE);
    // libxml2 names its text nodes "text", so this search would find one if white space had been
    // kept.
    EXPECT_EQ(XmlFindChild(root.get(), "text"), nullptr);
    EXPECT_EQ(XmlFindChild(nullptr, "int"), nullptr);
    EXPECT_EQ(XmlFindChild(root.get(), nullptr), nullptr);
    // The order is that of strcmp with the node's name on the left: "r" sorts before "s" and after
    // "q".
    EXPECT_LT(XmlCompareName(root.get(), "s"), 0);
    EXPECT_GT(XmlCompareName(root.get(), "q"), 0);
}

// The same broken file is loaded twice, first silently and then with the box switched on, which
// must appear exactly once although the parser meets more than one error.
TEST(Xml, LoadErrorsAreShownOnce)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "broken.xml", "<r>\n<a>\n</r>\n");
    CMessageBoxCapture boxes;
    EXPECT_EQ(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, false), nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, true), nullptr);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The parser's last error: the document ends while <r> is open.
    EXPECT_EQ(boxes.texts[0], QString::fromUtf8("Fehler beim Lesen von:\n") + path
                                  + "\nZeile: 4\nPremature end of data in tag r line 1\n");

    // A missing file and an empty one each add a box, which takes the count from 1 to 3.
    EXPECT_EQ(XmlLoadFile(dir.filePath("missing.xml"), SITE_FILE_XML_LIMITS, nullptr, true), nullptr);
    EXPECT_EQ(XmlLoadFile(WriteBytes(dir, "empty.xml", ""), SITE_FILE_XML_LIMITS, nullptr, true), nullptr);
    // The device never ends and a folder has no content to read, so both must come back as null
    // without hanging. They are loaded silently and add nothing to the count.
    EXPECT_EQ(XmlLoadFile("/dev/zero", SITE_FILE_XML_LIMITS, nullptr, false), nullptr);
    EXPECT_EQ(XmlLoadFile(dir.path(), SITE_FILE_XML_LIMITS, nullptr, false), nullptr);
    EXPECT_EQ(boxes.texts.size(), 3);
    EXPECT_TRUE(boxes.texts[1].contains("missing.xml"));
}

// Offers the parser an external DTD, a file entity and network entities, and watches a local
// server for any attempt to fetch them.
TEST(Xml, NothingOutsideTheFileIsFetched)
{
    QTcpServer server;
    // No port is given, so the system picks a free one, and the URLs are built from the port it
    // chose.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QTemporaryDir dir;
    const QString secret = WriteBytes(dir, "secret.txt", "SECRET");
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + url + "/r.dtd\" [\n"
                           "<!ENTITY file SYSTEM \"file://" + secret.toUtf8() + "\">\n"
                           "<!ENTITY net SYSTEM \"" + url + "/net\">\n"
                           "<!ENTITY inner \"in\">\n"
                           "]>\n<r a=\"&inner;\"><f>&file;</f><n>&net;</n><i>&inner;</i></r>\n";
    const XmlNodeOwner root = Load(dir, xml);
    // The document is still accepted. The external entities stay unresolved, so f exists but does
    // not contain the text of the file.
    ASSERT_TRUE(root);
    QString text;
    EXPECT_TRUE(XmlGetChildText(root.get(), "f", text));
    EXPECT_FALSE(text.contains("SECRET"));
    EXPECT_TRUE(XmlGetChildText(root.get(), nullptr, text));
    EXPECT_FALSE(text.contains("SECRET"));
    // A parameter entity is refused before the parser could fetch it.
    EXPECT_FALSE(Load(dir, "<!DOCTYPE r [<!ENTITY % pe SYSTEM \"" + url + "/pe\">\n%pe;]><r/>"));
    // The system queues connections on a listening socket, so one made during the loads above
    // would be found here. The short wait also catches a late one.
    EXPECT_FALSE(server.waitForNewConnection(200));
}

// Each case is a file that must be turned away quickly, with one box and, where the loader itself
// refuses it, a reason handed back to the caller.
TEST(Xml, FilesOfAShapeNoneOfOursHasAreRefusedBeforeTheParser)
{
    QByteArray wide = "<site";
    for (int i = 0; i < 50'000; ++i)
        wide += " a" + QByteArray::number(i) + "=\"1\"";
    wide += "/>";
    QByteArray namespaces = "<site";
    for (int i = 0; i < 100'000; ++i)
        namespaces += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
    namespaces += "/>";
    QByteArray declared = "<!DOCTYPE site [<!ATTLIST site";
    for (int i = 0; i < 5'000; ++i)
        declared += " a" + QByteArray::number(i) + " ID #IMPLIED";
    declared += ">]><site/>";
    // The blanks alone use up the byte limit, so the 13 bytes of the two tags push the file over
    // it.
    const QByteArray large = "<site>" + QByteArray(SITE_FILE_XML_LIMITS.maxBytes, ' ') + "</site>";
    // Each small element counts twice, once for itself and once for its attribute. Half the limit
    // of them reaches maxNodes exactly, and the site element makes it one too many.
    const QByteArray many = "<site>" + QByteArray("<a b=\"1\"/>").repeated(SITE_FILE_XML_LIMITS.maxNodes / 2) + "</site>";
    // The wide document returns in several disguises: behind a comment and a processing
    // instruction that contain tag-like text, and in other encodings with and without a byte order
    // mark. One attribute declaration is hidden in a parameter entity, where &#60; stands for its
    // opening bracket.
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* reason; // in the message; none for the parser's own
    } cases[] = {
        {"wide", wide, "mehr als 1000 Attribute"},
        {"wide after a comment", "<!-- <a b=\"1\"> --><?pi <x y=\"2\">?>" + wide, "mehr als 1000 Attribute"},
        {"namespaces", namespaces, "mehr als 1000 Attribute"},
        {"wide UTF-16LE", "\xFF\xFE" + Utf16(wide, QStringConverter::Utf16LE), "mehr als 1000 Attribute"},
        {"wide UTF-16BE without a BOM", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + wide, QStringConverter::Utf16BE),
         "mehr als 1000 Attribute"},
        {"wide ISO-2022-JP", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>" + wide, "mehr als 1000 Attribute"},
        {"declared attributes", declared, "deklariert Attribute"},
        {"attributes declared through a parameter entity",
         "<!DOCTYPE site [<!ENTITY % d \"&#60;!ATTLIST site a ID #IMPLIED>\">%d;]><site/>", "deklariert Attribute"},
        {"EBCDIC", QByteArray("\x4C\x6F\xA7\x94\x93") + wide, "Zeichenkodierung"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?>" + wide, "Zeichenkodierung x-none"},
        {"deep", QByteArray("<a>").repeated(100'000) + QByteArray("</a>").repeated(100'000), nullptr},
        {"large", large, "groß und wurde nicht gelesen"},
        {"many elements and attributes", many, "mehr als 400000 Elemente und Attribute"},
    };
    QTemporaryDir dir;
    CMessageBoxCapture boxes;
    for (const auto& c : cases) {
        const QString path = WriteBytes(dir, "hostile.xml", c.bytes);
        QElapsedTimer timer;
        timer.start();
        QString refusal;
        // The refusal text is filled only when the loader turns the file away itself. The "deep"
        // case has no reason in the table because its error comes from the parser, which still
        // shows a box.
        const XmlNodeOwner root(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, true, &refusal));
        // The parser takes tens of seconds over each of these (the declared ones minutes).
        EXPECT_LT(timer.elapsed(), TimeBoundMs(2000)) << c.name;
        EXPECT_FALSE(root) << c.name;
        ASSERT_EQ(boxes.texts.size(), 1) << c.name;
        // Refused before the parser: the caller hears the reason too.
        EXPECT_EQ(refusal.isEmpty(), !c.reason) << c.name;
        if (c.reason) {
            EXPECT_TRUE(boxes.texts.last().contains(QString::fromUtf8(c.reason))) << c.name << boxes.texts.last().toStdString();
        }
        // Emptied for each case, so that the size check above counts only the box of the current
        // file.
        boxes.texts.clear();
    }
}

// The counterpart of the test before: files close to the refused shapes, but legitimate, must
// still load.
TEST(Xml, FilesOfOursStillLoad)
{
    QByteArray thousand = "<site";
    // Exactly the permitted number of attributes. Their values contain = and >, and the CDATA
    // section contains something like a tag, so a scan that ignored quotes or CDATA would count
    // wrongly or end the tag early.
    for (int i = 0; i < XML_MAX_ATTRIBUTES; ++i)
        thousand += " a" + QByteArray::number(i) + "=\"=>\"";
    thousand += "><e><![CDATA[<b c=\"1\" d=\"2\">]]></e></site>";
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a thousand attributes", thousand},
        {"general entities", "<!DOCTYPE site [<!ENTITY nbsp \"&#160;\"><!-- <!ATTLIST site a ID #IMPLIED> -->]>"
                             "<site a=\"&nbsp;\"><e/></site>"},
        {"UTF-16LE", "\xFF\xFE" + Utf16("<site a=\"1\"><e/></site>", QStringConverter::Utf16LE)},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><site a=\"\xFC\"><e/></site>"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const XmlNodeOwner root = Load(dir, c.bytes);
        ASSERT_TRUE(root) << c.name;
        EXPECT_NE(XmlFindChild(root.get(), "e"), nullptr) << c.name;
    }
    // Index 3 is the windows-1252 case, so its place in the table matters. The byte 0xFC must
    // arrive as the letter it stands for in that encoding.
    EXPECT_EQ(XmlGetAttr(Load(dir, cases[3].bytes).get(), "a"), QString::fromUtf8("ü"));

    // The largest site file loads at once, and the bound lies far above it.
    const QString largest = SaveLargestSiteFile(dir);
    ASSERT_FALSE(largest.isEmpty());
    // Processor time of this thread, not the clock: a busy machine stretches the clock.
    const auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
    };
    const long long start = cpuMs();
    // The load runs on this thread, which is the one whose processor time is measured.
    EXPECT_TRUE(XmlNodeOwner(XmlLoadFile(largest, SITE_FILE_XML_LIMITS, nullptr, false)));
    EXPECT_LT(cpuMs() - start, TimeBoundMs(10000));
    // The limits leave room above it.
    EXPECT_LT(QFileInfo(largest).size() * 2, SITE_FILE_XML_LIMITS.maxBytes) << QFileInfo(largest).size();
    QFile file(largest);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each element brings at least one < and each attribute one =, so the sum is no lower than the
    // node count. End tags are counted too, which makes the check stricter.
    EXPECT_LT((bytes.count("<") + bytes.count("=")) * 2, SITE_FILE_XML_LIMITS.maxNodes);
}

// Nested entities grow tenfold per level: a0 has 10 characters, a1 has 100, and a9 would have 10
// to the power of 10. Refusing the file is fine, and so is loading it, as long as the text stays
// short.
TEST(Xml, EntityExpansionStaysSmall)
{
    QByteArray xml = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        xml += "<!ENTITY a" + QByteArray::number(i) + " \"" + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    xml += "]><r><t>&a9;</t></r>";
    QTemporaryDir dir;
    const XmlNodeOwner root = Load(dir, xml);
    if (root) {
        QString text;
        XmlGetChildText(root.get(), "t", text);
        EXPECT_LT(text.size(), 1000);
    }
}

// A save that fails must return false and leave the old content untouched, whether the folder is
// missing, the tree is null or the folder can not be written.
TEST(Xml, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "keep.xml", "<old/>");
    EXPECT_FALSE(XmlSaveFile(dir.filePath("no/such/folder/x.xml"), XmlNewElement("x")));
    EXPECT_FALSE(XmlSaveFile(path, nullptr));
    // Root may write regardless of permissions, so the step makes sense only for other users. The
    // file itself stays writable and only the folder is locked, so the save fails because it needs
    // a new entry in the folder.
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(XmlSaveFile(path, XmlNewElement("new")));
        // Write permission has to come back, or the QTemporaryDir could not delete its content.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<old/>");
}

// The text is that of the node's first child, without the node itself: a step without children
// gives nothing, and the second child does not appear.
TEST(Xml, NodeToString)
{
    XmlNodeOwner step(XmlNewElement("step"));
    EXPECT_EQ(XmlNodeToString(step.get()), QByteArray());
    xmlNode* html = XmlAddChild(step.get(), "html");
    XmlAddChildText(html, "p", QString::fromUtf8("Grüße & mehr"));
    XmlAddChild(step.get(), "ignored");
    const QByteArray text = XmlNodeToString(step.get());
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the letter e is one.
    EXPECT_EQ(text, QByteArray("<html>\n  <p>Gr\xC3\xBC\xC3\x9F" "e &amp; mehr</p>\n</html>"));
    EXPECT_EQ(XmlNodeToString(nullptr), QByteArray());
}
