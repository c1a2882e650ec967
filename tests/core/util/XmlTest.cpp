#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/Xml.h"
#include "support/MessageBoxCapture.h"
#include "support/ToolRun.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

bool XmllintAccepts(const QString& path)
{
    return RunProgram("xmllint", {"--noout", "--nonet", path}).exitCode == 0;
}

XmlNodeOwner Load(const QTemporaryDir& dir, const QByteArray& xml)
{
    return XmlNodeOwner(XmlLoadFile(WriteBytes(dir, "in.xml", xml), nullptr, false));
}

} // namespace

TEST(Xml, SavedFilesReadBackAndPassXmllint)
{
    SelectRuntimeLocale(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("site.xml");
    const QString awkward = QString::fromUtf8("a & b < c > \"d\" 'e' ü €\r\nnext") + QChar(0x01) + QChar(0xD800);
    xmlNode* root = XmlNewElement("site");
    XmlAddAttr(root, "name", awkward);
    XmlAddAttr(root, "name", u"second");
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
    EXPECT_EQ(XmlAddChild(nullptr, "x"), nullptr);
    EXPECT_EQ(XmlAddChild(usm, nullptr), nullptr);
    ASSERT_TRUE(XmlSaveFile(path, root));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_TRUE(bytes.contains("<double>1.500000</double>"));
    EXPECT_TRUE(bytes.contains("\n  <usm>\n"));
    EXPECT_TRUE(XmllintAccepts(path));

    const XmlNodeOwner loaded(XmlLoadFile(path, nullptr, true));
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
    EXPECT_TRUE(XmlGetAttrInt(loaded.get(), "count", i));
    EXPECT_EQ(i, -7);
}

TEST(Xml, TypedReaders)
{
    QTemporaryDir dir;
    const XmlNodeOwner root = Load(dir, "<r a=\"12 \" b=\"12\" c=\"True\" d=\"yes\" e=\"x1\" f=\"\">\n"
                                        "  <int> 12</int><tail>12abc</tail><neg>-1</neg><max>4294967295</max>"
                                        "<comma>1,5</comma><point>1.5</point><bad>abc</bad>"
                                        "<True>True</True><false>false</false><empty/><big>99999999999</big>"
                                        "</r>");
    ASSERT_TRUE(root);
    for (int language : {0, 1}) {
        SelectRuntimeLocale(language);
        double d = 0;
        EXPECT_TRUE(XmlGetChildDouble(root.get(), "comma", d));
        EXPECT_EQ(d, 1.5);
        EXPECT_TRUE(XmlGetChildDouble(root.get(), "point", d));
        EXPECT_EQ(d, 1.5);
    }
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
    EXPECT_FALSE(XmlGetChildUInt(root.get(), "neg", u));
    EXPECT_FALSE(XmlGetChildUInt(root.get(), "empty", u));
    EXPECT_EQ(u, 5u);
    EXPECT_TRUE(XmlGetChildUInt(root.get(), "max", u));
    EXPECT_EQ(u, 4294967295u);
    double d = 3;
    EXPECT_FALSE(XmlGetChildDouble(root.get(), "bad", d));
    EXPECT_EQ(d, 3);

    bool flag = true;
    EXPECT_FALSE(XmlGetChildBool(root.get(), "True", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(XmlGetChildBool(root.get(), "false", flag));
    EXPECT_FALSE(flag);

    int value = 5;
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "a", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "e", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "f", value));
    EXPECT_FALSE(XmlGetAttrInt(root.get(), "missing", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(XmlGetAttrInt(root.get(), "b", value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(XmlGetAttrBool(root.get(), "c", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(XmlGetAttrBool(root.get(), "d", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(XmlGetAttrBool(root.get(), "missing", flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(XmlGetAttr(root.get(), "missing"), "");
    EXPECT_EQ(XmlGetAttr(nullptr, "a"), "");

    QString text = "old";
    EXPECT_TRUE(XmlGetChildText(root.get(), "empty", text));
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_FALSE(XmlGetChildText(root.get(), "missing", text));
    EXPECT_FALSE(XmlGetChildText(nullptr, nullptr, text));
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(XmlGetChildText(XmlFindChild(root.get(), "int"), nullptr, text));
    EXPECT_EQ(text, " 12");

    // White space between elements leaves no text nodes.
    for (const xmlNode* child = root->children; child; child = child->next)
        EXPECT_EQ(child->type, XML_ELEMENT_NODE);
    EXPECT_EQ(XmlFindChild(root.get(), "text"), nullptr);
    EXPECT_EQ(XmlFindChild(nullptr, "int"), nullptr);
    EXPECT_EQ(XmlFindChild(root.get(), nullptr), nullptr);
    EXPECT_LT(XmlCompareName(root.get(), "s"), 0);
    EXPECT_GT(XmlCompareName(root.get(), "q"), 0);
}

TEST(Xml, LoadErrorsAreShownOnce)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "broken.xml", "<r>\n<a>\n</r>\n");
    CMessageBoxCapture boxes;
    EXPECT_EQ(XmlLoadFile(path, nullptr, false), nullptr);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(XmlLoadFile(path, nullptr, true), nullptr);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The parser's last error: the document ends while <r> is open.
    EXPECT_EQ(boxes.texts[0], QString::fromUtf8("Fehler beim Lesen von:\n") + path
                                  + "\nZeile: 4\nPremature end of data in tag r line 1\n");

    EXPECT_EQ(XmlLoadFile(dir.filePath("missing.xml"), nullptr, true), nullptr);
    EXPECT_EQ(XmlLoadFile(WriteBytes(dir, "empty.xml", ""), nullptr, true), nullptr);
    EXPECT_EQ(XmlLoadFile("/dev/zero", nullptr, false), nullptr);
    EXPECT_EQ(XmlLoadFile(dir.path(), nullptr, false), nullptr);
    EXPECT_EQ(boxes.texts.size(), 3);
    EXPECT_TRUE(boxes.texts[1].contains("missing.xml"));
}

TEST(Xml, NothingOutsideTheFileIsFetched)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QTemporaryDir dir;
    const QString secret = WriteBytes(dir, "secret.txt", "SECRET");
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + url + "/r.dtd\" [\n"
                           "<!ENTITY file SYSTEM \"file://" + secret.toUtf8() + "\">\n"
                           "<!ENTITY net SYSTEM \"" + url + "/net\">\n"
                           "<!ENTITY % pe SYSTEM \"" + url + "/pe\">\n%pe;\n"
                           "<!ENTITY inner \"in\">\n"
                           "]>\n<r a=\"&inner;\"><f>&file;</f><n>&net;</n><i>&inner;</i></r>\n";
    const XmlNodeOwner root = Load(dir, xml);
    ASSERT_TRUE(root);
    QString text;
    EXPECT_TRUE(XmlGetChildText(root.get(), "f", text));
    EXPECT_FALSE(text.contains("SECRET"));
    EXPECT_TRUE(XmlGetChildText(root.get(), nullptr, text));
    EXPECT_FALSE(text.contains("SECRET"));
    EXPECT_FALSE(server.waitForNewConnection(200));
}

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

TEST(Xml, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "keep.xml", "<old/>");
    EXPECT_FALSE(XmlSaveFile(dir.filePath("no/such/folder/x.xml"), XmlNewElement("x")));
    EXPECT_FALSE(XmlSaveFile(path, nullptr));
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(XmlSaveFile(path, XmlNewElement("new")));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<old/>");
}

TEST(Xml, NodeToString)
{
    XmlNodeOwner step(XmlNewElement("step"));
    EXPECT_EQ(XmlNodeToString(step.get()), QByteArray());
    xmlNode* html = XmlAddChild(step.get(), "html");
    XmlAddChildText(html, "p", QString::fromUtf8("Grüße & mehr"));
    XmlAddChild(step.get(), "ignored");
    const QByteArray text = XmlNodeToString(step.get());
    EXPECT_EQ(text, QByteArray("<html>\n  <p>Gr\xC3\xBC\xC3\x9F" "e &amp; mehr</p>\n</html>"));
    EXPECT_EQ(XmlNodeToString(nullptr), QByteArray());
}
