// Reading workflow files: the root, the screens with their flags, grid heights, value lists,
// help pages and buttons, and what a malformed file tells the user.
#include "core/config/workflow/WorkflowFile.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/ValueSlots.h"
#include "core/util/StringUtils.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/Xml.h"
#include "support/MessageBoxCapture.h"
#include "support/QtPrinters.h"
#include "support/TimeBound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <map>
#include <memory>

namespace {

// Feeds small XML texts, the two shipped signal checks and two oversized files to the workflow
// reader and compares the resulting sWorkflow field by field. Most tests go through the fixture's
// Parse, which builds a libxml tree in memory and hands ParseWorkflow the root, a file path, a
// meter pointer and a macro lookup. The tests about error reports write a real file instead and
// call LoadWorkflow, because the path, the line and the refusal by size come from there, and they
// catch the message box to read its text.
constexpr int kTemplateGrid = 275;

// gtest builds a new fixture for each test, so definitions that one test adds to m_defs never
// reach another.
class WorkflowFileTest : public ::testing::Test
{
protected:
    WorkflowFileTest()
    {
        // The macros Lookup knows. A value list naming anything else exercises the unknown-macro
        // path.
        for (const char* macro : {"Cm", "Druck", "TempC"}) {
            auto def = std::make_unique<Cusewert>();
            def->macro = QString::fromLatin1(macro);
            // std::move is just a cast here. The pointer is emptied inside the assignment, after
            // the key has been read from def->macro.
            m_defs[def->macro] = std::move(def);
        }
    }

    // The result stays owned by m_defs. It remains valid while the map grows, since the
    // definitions live on the heap, and ends with the fixture. The comparison is case-sensitive.
    const Cusewert* Lookup(const QString& macro) const
    {
        const auto it = m_defs.find(macro);
        return it == m_defs.end() ? nullptr : it->second.get();
    }

    // Parses the XML text as the file "<dir>/wf/flow.xml".
    bool Parse(const QByteArray& xml, sWorkflow& workflow)
    {
        // The file name serves parser messages; nothing is read from disk. NOBLANKS drops
        // whitespace-only text nodes between elements.
        xmlDoc* doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "flow.xml", nullptr, XML_PARSE_NOBLANKS);
        // ASSERT_TRUE needs a function returning void, so a text that does not parse is recorded
        // as a failure here and the call goes on with a null root.
        EXPECT_TRUE(doc) << xml.constData();
        const bool ok = ParseWorkflow(doc ? xmlDocGetRootElement(doc) : nullptr, Folder() + "/flow.xml", Meter(),
                                      [this](const QString& m) { return Lookup(m); }, kTemplateGrid, workflow);
        // The tree is gone before the caller looks at the workflow, so the workflow must hold its
        // own copies of ids, titles and help text.
        xmlFreeDoc(doc);
        return ok;
    }

    // Names the folder without creating it. Tests that write a file there call mkpath first; for
    // Parse it is just the base of relative help paths.
    QString Folder() const { return m_dir.path() + "/wf"; }
    // This pointer is passed through and compared for equality, nothing more. Code reached from
    // these tests must not read through it.
    CUSM* Meter() const { return reinterpret_cast<CUSM*>(0x1000); }

    QTemporaryDir m_dir;
    std::map<QString, std::unique_ptr<Cusewert>> m_defs;
};

TEST_F(WorkflowFileTest, TheRootDecidesWhetherTheFileHasScreens)
{
    sWorkflow workflow;
    EXPECT_FALSE(Parse("<workflow><screen id='a'/></workflow>", workflow));
    EXPECT_TRUE(workflow.screens.empty());
    // The same workflow is used again after the failed parse, so the count of 2 also relies on
    // that parse having added nothing. The <other/> element takes no index, which makes 'b' number
    // 1.
    EXPECT_TRUE(Parse("<tqo><screen id='a'/><other/><screen id='b'/></tqo>", workflow));
    ASSERT_EQ(workflow.screens.size(), 2u);
    EXPECT_EQ(workflow.screens[1].id, "b");
}

TEST_F(WorkflowFileTest, RootSizesAreTakenOnlyAsWholeNumbers)
{
    // -1 stands for a size not given. '70x', a blank and '1.5' count as not given, while '-5' is a
    // whole number and is kept; a grid height of 0 is a value too and does not fall back to the
    // template's.
    const struct
    {
        const char* attributes;
        int width, height, grid;
    } cases[] = {
        {"", -1, -1, kTemplateGrid},
        {"width='700' height='600' gridheight='120'", 700, 600, 120},
        {"width='70x' height=' ' gridheight='1.5'", -1, -1, kTemplateGrid},
        {"width='-5' gridheight='0'", -5, -1, 0},
    };
    for (const auto& c : cases) {
        sWorkflow workflow;
        ASSERT_TRUE(Parse(QByteArray("<tqo title='T' ") + c.attributes + "><screen/></tqo>", workflow));
        EXPECT_EQ(workflow.title, "T");
        EXPECT_EQ(workflow.width, c.width) << c.attributes;
        EXPECT_EQ(workflow.height, c.height) << c.attributes;
        EXPECT_EQ(workflow.gridHeight, c.grid) << c.attributes;
        // A screen starts from the root's grid height.
        EXPECT_EQ(workflow.screens[0].gridHeight, c.grid) << c.attributes;
    }
}

TEST_F(WorkflowFileTest, ScreenFlagsGridHeightsAndTheLastScreenIsFinal)
{
    sWorkflow workflow;
    ASSERT_TRUE(Parse("<tqo gridheight='90'>"
                      "<screen id='a' title='Eins' hideback='TRUE' hidenext='yes' final='True' gridheight='0'"
                      " nextscreen='c'/>"
                      "<screen id='b' hidenext='true' gridheight='30'/>"
                      "<screen id='c' final='false'/></tqo>",
                      workflow));
    ASSERT_EQ(workflow.screens.size(), 3u);
    const sScreen& a = workflow.screens[0];
    EXPECT_EQ(a.title, "Eins");
    EXPECT_TRUE(a.hideBack);
    // 'yes' is not true; 'TRUE' and 'True' are, so the case of the word does not matter.
    EXPECT_FALSE(a.hideNext);
    EXPECT_TRUE(a.final);
    // The screen's own 0 replaces the root's 90. Screen c below names no height and keeps the 90.
    EXPECT_EQ(a.gridHeight, 0);
    EXPECT_EQ(a.nextScreen, "c");
    EXPECT_TRUE(workflow.screens[1].hideNext);
    EXPECT_FALSE(workflow.screens[1].final);
    EXPECT_EQ(workflow.screens[1].gridHeight, 30);
    EXPECT_EQ(workflow.screens[2].gridHeight, 90);
    // The file says final='false', but the last screen is final regardless.
    EXPECT_TRUE(workflow.screens[2].final);
    EXPECT_EQ(workflow.FindScreen("c"), 2);
    EXPECT_EQ(workflow.FindScreen("C"), -1);
}

TEST_F(WorkflowFileTest, ValueListsKeepKnownMacrosInFileOrderForTheMeter)
{
    sWorkflow workflow;
    ASSERT_TRUE(Parse("<tqo><screen><valuelist><v macro='TempC'/><x macro='Foo'/><v/><v macro='Cm'/>"
                      "<v macro='cm'/></valuelist></screen></tqo>",
                      workflow));
    const sValueList& list = workflow.screens[0].valueList;
    EXPECT_EQ(list.kind, LIST_SITE);
    EXPECT_EQ(list.scope, SCOPE_CHOSEN);
    EXPECT_TRUE(list.title.isEmpty());
    // Of five children two remain: 'Foo' is unknown, <v/> has no macro, and 'cm' differs from 'Cm'
    // in case.
    ASSERT_EQ(list.entries.size(), 2u);
    // TempC before Cm is the order of the file; the sorted m_defs would give Cm first.
    EXPECT_EQ(list.entries[0].definition->macro, "TempC");
    EXPECT_EQ(list.entries[1].definition->macro, "Cm");
    for (const CListEntry& entry : list.entries) {
        EXPECT_EQ(entry.which, FIXED_USM);
        EXPECT_EQ(entry.meter, Meter());
    }
}

TEST_F(WorkflowFileTest, HelpPagesFromSrcOrInlineWithTheFoldersBase)
{
    sWorkflow workflow;
    ASSERT_TRUE(Parse("<tqo>"
                      "<screen><help src='pages/a b.html'/></screen>"
                      "<screen><help src='https://example.invalid/x.html'/></screen>"
                      "<screen><help src=''><html><body><p>Hallo <b>Welt</b></p></body></html></help></screen>"
                      "<screen/>"
                      "</tqo>",
                      workflow));
    ASSERT_EQ(workflow.screens.size(), 4u);
    // The trailing slash matters: a relative link replaces whatever follows the last slash of the
    // base, so without it links would resolve beside "wf" instead of inside it.
    const QString folderUrl = PathToUrl(Folder() + '/');
    // Both sides use PathToUrl, so this checks the joining with the folder, not how the blank is
    // escaped.
    EXPECT_EQ(workflow.screens[0].helpUrl, PathToUrl(Folder() + "/pages/a b.html"));
    EXPECT_TRUE(workflow.screens[0].helpUrl.startsWith("file:///"));
    EXPECT_TRUE(workflow.screens[0].inlineHelp.isEmpty());
    EXPECT_EQ(workflow.screens[1].helpUrl, "https://example.invalid/x.html");
    const sScreen& inlined = workflow.screens[2];
    // An empty src counts as none, and the element's content becomes the page.
    EXPECT_TRUE(inlined.helpUrl.isEmpty());
    // The comparison is byte for byte, line ends included, and expects the page to begin with this
    // head, with no <html> tag before it.
    const QByteArray head = "<head>\r\n<base href=\"" + folderUrl.toUtf8() + "\"/>\r\n</head>\r\n";
    EXPECT_TRUE(inlined.inlineHelp.startsWith(head)) << inlined.inlineHelp.constData();
    EXPECT_TRUE(inlined.inlineHelp.contains("<p>Hallo <b>Welt</b></p>")) << inlined.inlineHelp.constData();
    EXPECT_TRUE(inlined.HasHelp());
    // A screen without help has no page at all.
    EXPECT_FALSE(workflow.screens[3].HasHelp());
}

TEST_F(WorkflowFileTest, FreeButtonsTakeTheirCaptionAndTarget)
{
    sWorkflow workflow;
    ASSERT_TRUE(Parse("<tqo><screen><button2 goto='x'>Weiter zu X</button2><button1 goto='y'/></screen></tqo>", workflow));
    const sScreen& screen = workflow.screens[0];
    // The element's name picks the slot, not its place in the file: button2 comes first in the XML
    // and still lands in buttons[1].
    EXPECT_EQ(screen.buttons[0].ctrlId, 1398);
    EXPECT_EQ(screen.buttons[0].gotoId, "y");
    EXPECT_TRUE(screen.buttons[0].caption.isEmpty());
    EXPECT_EQ(screen.buttons[1].ctrlId, 1396);
    EXPECT_EQ(screen.buttons[1].gotoId, "x");
    EXPECT_EQ(screen.buttons[1].caption, "Weiter zu X");
}

TEST_F(WorkflowFileTest, AMalformedFileIsReportedWithItsPathAndLine)
{
    QDir().mkpath(Folder());
    const QString path = Folder() + "/kaputt.xml";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The repeated id attribute on the second line breaks the XML rules, so the parser itself
    // fails there.
    file.write("<tqo>\n<screen id='a' id='b'/>\n</tqo>\n");
    // Closing flushes QFile's buffer; LoadWorkflow opens the file by its path and must find all of
    // it.
    file.close();
    CMessageBoxCapture boxes;
    sWorkflow workflow;
    EXPECT_EQ(LoadWorkflow(path, nullptr, Meter(), {}, kTemplateGrid, workflow), EWorkflowLoad::Unreadable);
    EXPECT_TRUE(workflow.screens.empty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(path)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(": 2\n")) << boxes.texts[0].toStdString();
}

// The shipped signal checks list every path a meter can have, in the grid and on the page;
// a path the meter does not use shows empty there (the grid and the bindings leave it out).
TEST_F(WorkflowFileTest, TheShippedSignalChecksShowEveryPath)
{
    // Makes a definition for whatever macro is asked for, so that no entry is dropped as unknown
    // and the list shows all that the file names.
    const auto anyMacro = [this](const QString& macro) {
        auto& def = m_defs[macro];
        if (!def) {
            def = std::make_unique<Cusewert>();
            def->macro = macro;
        }
        return static_cast<const Cusewert*>(def.get());
    };
    for (const char* file : {"Workflows_en/Signal_check.xml", "Workflows_de/Signalpruefung.xml"}) {
        SCOPED_TRACE(file);
        QFile xml(QStringLiteral(QV_SHIPPED_DATA "/") + QString::fromLatin1(file));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        const QByteArray text = xml.readAll();
        xmlDoc* doc = xmlReadMemory(text.constData(), static_cast<int>(text.size()), file, nullptr, XML_PARSE_NOBLANKS);
        ASSERT_TRUE(doc);
        sWorkflow workflow;
        const bool parsed = ParseWorkflow(xmlDocGetRootElement(doc), Folder() + "/flow.xml", Meter(), anyMacro,
                                          kTemplateGrid, workflow);
        // Freed before the assertion, which would leave the function on failure and leak the tree.
        xmlFreeDoc(doc);
        ASSERT_TRUE(parsed);
        ASSERT_EQ(workflow.screens.size(), 2u);
        const struct
        {
            int screen;
            // %1 becomes the path number: "G%1" gives G0 for path 0, and the page must then
            // contain ReadFromUSM="G0:W".
            std::vector<const char*> series;
        } screens[] = {{0, {"G%1", "AgcUp%1", "AgcDown%1"}}, {1, {"C%1"}}};
        for (const auto& s : screens) {
            const sScreen& screen = workflow.screens[static_cast<std::size_t>(s.screen)];
            QStringList listed;
            for (const CListEntry& entry : screen.valueList.entries)
                listed << entry.definition->macro;
            const QString page = QString::fromUtf8(screen.inlineHelp);
            for (const char* series : s.series) {
                for (int path = 0; path < USM_PATHS; ++path) {
                    const QString macro = QString::fromLatin1(series).arg(path);
                    EXPECT_TRUE(listed.contains(macro)) << macro.toStdString();
                    EXPECT_TRUE(page.contains(QStringLiteral("ReadFromUSM=\"%1:W\"").arg(macro))) << macro.toStdString();
                }
            }
        }
    }
}

// A workflow far larger than any is refused before it is read, and one of more elements
// than any before the parser builds them; the box names the file and what was too large.
// The parser took 12 s over 31 MB and then failed on its own limit of a text's length.
TEST_F(WorkflowFileTest, AWorkflowBeyondItsLimitsIsRefusedBeforeItIsRead)
{
    QDir().mkpath(Folder());
    const QByteArray head = "<tqo title='t'><screen id='a'><help><html><body><p>";
    const QByteArray tail = "</p></body></html></help></screen></tqo>\n";
    // The <b/> elements alone reach maxNodes; the six elements and two attributes of the head push
    // the count over it. At four bytes each they must stay under maxBytes, or the size message
    // would come instead. The 200000 in the expected text is written out and has to change
    // together with the limit.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString reason; // "<size>" for the file's size
    } cases[] = {
        {"31 MB", head + QByteArray(31 * 1024 * 1024, 'x') + tail,
         "ist <size> groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das Programm nicht (höchstens "
             + FileSizeText(WORKFLOW_XML_LIMITS.maxBytes) + ")."},
        {"many elements", head + QByteArray("<b/>").repeated(WORKFLOW_XML_LIMITS.maxNodes) + tail,
         "Die Datei enthält mehr als 200000 Elemente und Attribute; so viele schreibt das Programm in keine Datei dieser "
         "Art."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Folder() + "/gross.xml";
        QFile file(path);
        // WriteOnly truncates, so the second case does not keep the tail of the 31 MB file at the
        // same path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        CMessageBoxCapture boxes;
        sWorkflow workflow;
        QElapsedTimer timer;
        // Started after the file is written, so the bound covers the load alone.
        timer.start();
        EXPECT_EQ(LoadWorkflow(path, nullptr, Meter(), {}, kTemplateGrid, workflow), EWorkflowLoad::Unreadable);
        EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
        EXPECT_TRUE(workflow.screens.empty());
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(path)) << boxes.texts[0].toStdString();
        QString reason = c.reason;
        // Does nothing for the element case, whose reason has no size mark.
        reason.replace("<size>", FileSizeText(c.bytes.size()));
        EXPECT_TRUE(boxes.texts[0].contains(reason)) << boxes.texts[0].toStdString();
    }
}

} // namespace
