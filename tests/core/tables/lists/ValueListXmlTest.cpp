// Value lists in XML: reading entries and scopes, and writing them back.
#include "ListsTestSupport.h"
#include "core/util/Xml.h"
#include "support/ExpertPass.h"

#include <libxml/parser.h>

namespace {

// Parses lists from text in memory, so the entry rules can be tested without the store or its
// files.
class ValueListXmlTest : public ListsTest
{
protected:
    // The lists of an XML text read with the given kind; skipped counts the dropped entries.
    ValueListArray Parse(const QByteArray& xml, int kind = LIST_USER, int* skipped = nullptr)
    {
        ValueListArray lists;
        xmlDoc* doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
        // An ASSERT cannot be used in a function that returns a value, so a failed parse is
        // recorded here and the caller gets an empty array.
        EXPECT_NE(doc, nullptr) << xml.constData();
        if (doc) {
            // Each "<vlist" in the text must give one list, even one whose entries were all
            // dropped. The count is taken from the raw bytes, so a test text must not contain
            // "<vlist" anywhere else, such as in an XML comment.
            EXPECT_EQ(ReadValueListsXml(xmlDocGetRootElement(doc), lists, kind, skipped),
                      static_cast<int>(xml.count("<vlist")));
            // The tree is gone before the lists are returned, so they may not point into it.
            xmlFreeDoc(doc);
        }
        return lists;
    }
};

TEST_F(ValueListXmlTest, EntriesAndScopeFromTheUsmAttribute)
{
    // Two meters make 0 and 1 the valid positions, so usm="2" is the first one past the end.
    AddMeters(2);
    // The scope follows from the entries that were kept. One fixed meter makes it chosen, even
    // beside an entry for all meters; only all-meter entries make it all. The varunits type counts
    // only when the entries are for the selected meter, and its spelling is case-sensitive. With
    // every entry dropped the scope is selected. 4294967296 is 2^32 and would become 0, the first
    // meter, if cut to 32 bits; it has to be dropped instead.
    const struct
    {
        const char* entries;
        const char* type;
        int scope;
        QStringList described;
        // Counts entry elements that were dropped; other elements and XML comments are passed over
        // without being counted.
        int skipped;
    } cases[] = {
        {R"(<entry macro="Vwk" usm="SELECTED_USM"/><entry macro="Cm" usm="SELECTED_USM"/>)", "", SCOPE_SELECTED,
         {"Vwk@sel", "Cm@sel"}, 0},
        {R"(<entry macro="Vwk" usm="ALL_USM"/>)", "", SCOPE_ALL, {"Vwk@all"}, 0},
        {R"(<entry macro="Vwk" usm="ALL_USM"/><entry macro="Cm" usm="1"/>)", "", SCOPE_CHOSEN, {"Vwk@all", "Cm@M2"}, 0},
        {R"(<entry macro="Cm" usm="0"/><entry macro="Vwk" usm="ALL_USM"/>)", "", SCOPE_CHOSEN, {"Cm@M1", "Vwk@all"}, 0},
        // The meter position is a number at the start; what follows it, a decimal comma too, is ignored.
        {R"(<entry macro="Cm" usm=" 1,0"/><entry macro="Vwk" usm="0abc"/>)", "", SCOPE_CHOSEN, {"Cm@M2", "Vwk@M1"}, 0},
        {R"(<entry macro="Cm" usm="2"/><entry macro="Cm" usm="-1"/><entry macro="Cm" usm="x"/><entry macro="Cm"/>)", "",
         SCOPE_SELECTED, {}, 4},
        {R"(<entry macro="Cm" usm="4294967296"/><entry macro="Cm" usm="4294967295"/>)", "", SCOPE_SELECTED, {}, 2},
        {R"(<entry macro="NoSuchMacro" usm="SELECTED_USM"/><entry macro="Cm" usm="selected_usm"/>)", "", SCOPE_SELECTED,
         {}, 2},
        {R"(<entry macro="VwUg" usm="SELECTED_USM"/>)", R"( type="varunits")", SCOPE_VARIABLE_UNITS, {"VwUg@sel"}, 0},
        {R"(<entry macro="VwUg" usm="ALL_USM"/>)", R"( type="varunits")", SCOPE_ALL, {"VwUg@all"}, 0},
        {R"(<entry macro="VwUg" usm="0"/>)", R"( type="varunits")", SCOPE_CHOSEN, {"VwUg@M1"}, 0},
        {R"(<entry macro="VwUg" usm="SELECTED_USM"/>)", R"( type="VarUnits")", SCOPE_SELECTED, {"VwUg@sel"}, 0},
        {R"(<other macro="Cm" usm="SELECTED_USM"/><!-- c --><entry macro="Cm" usm="SELECTED_USM"/>)", "",
         SCOPE_SELECTED, {"Cm@sel"}, 0},
    };
    for (const auto& c : cases) {
        int skipped = 0;
        // The root's name is arbitrary on purpose: the reader looks only at the lists below it.
        const QByteArray xml = QByteArray("<anything><vlist title=\"T\"") + c.type + ">" + c.entries + "</vlist></anything>";
        const ValueListArray lists = Parse(xml, LIST_SITE, &skipped);
        ASSERT_EQ(lists.size(), 1u) << c.entries;
        // The kind comes from the caller, as nothing in the XML text states it.
        EXPECT_EQ(lists[0]->kind, LIST_SITE);
        EXPECT_EQ(lists[0]->scope, c.scope) << c.entries;
        EXPECT_EQ(Describe(*lists[0]), c.described) << c.entries;
        EXPECT_EQ(skipped, c.skipped) << c.entries;
    }
}

TEST_F(ValueListXmlTest, ListsWithoutUsableEntriesAndMissingTitlesAreStillRead)
{
    // Unlike the conversion of the old text file, reading XML keeps a second list with a title
    // already taken. The "list" element is no value list, which leaves three.
    const ValueListArray lists = Parse(R"(<usrlist><vlist title="A"><entry macro="Gone" usm="SELECTED_USM"/></vlist>
        <list title="not a list"/><vlist/><vlist title="A"/></usrlist>)");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_TRUE(lists[0]->entries.empty());
    EXPECT_EQ(lists[1]->title, "");
    EXPECT_EQ(lists[1]->titleEs, "");
    EXPECT_EQ(lists[2]->title, "A");
}

TEST_F(ValueListXmlTest, SavedAndReadBackKeepsTitlesOrderAndScope)
{
    AddMeters(3);
    ValueListArray lists = Parse(R"(<usrlist>
        <vlist title="Mine" title_de="Meine" title_ru="Моя" title_pl="Moja" title_es="Mía">
          <entry macro="Cm" usm="2"/><entry macro="Vwk" usm="SELECTED_USM"/><entry macro="C0" usm="ALL_USM"/>
          <entry macro="VolumenStrom" usm="0"/></vlist>
        <vlist title="Units" type="varunits"><entry macro="VwUg" usm="SELECTED_USM"/></vlist>
        <vlist title="Other kind"/></usrlist>)");
    // Only lists of the kind asked for are written, so this one is left out and two of the three
    // come back.
    lists[2]->kind = LIST_SITE;
    // A meter that moves keeps its entries: the positions are written as they are now.
    theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), 2, 0);

    // M3 was at position 2 and is now at 0, so its Cm entry has to be written with the new number.
    // Had the old numbers been kept, VolumenStrom at 0 would come back as M3 instead of M1.
    XmlNodeOwner root(BuildValueListsElement(lists, LIST_USER));
    EXPECT_EQ(XmlCompareName(root.get(), "usrlist"), 0);
    ValueListArray again;
    EXPECT_EQ(ReadValueListsXml(root.get(), again, LIST_USER), 2);
    ASSERT_EQ(again.size(), 2u);
    const sValueList& mine = *again[0];
    EXPECT_EQ(mine.title, "Mine");
    EXPECT_EQ(mine.titleDe, "Meine");
    EXPECT_EQ(mine.titleRu, QString::fromUtf8("Моя"));
    EXPECT_EQ(mine.titlePl, "Moja");
    EXPECT_EQ(mine.titleEs, QString::fromUtf8("Mía"));
    EXPECT_EQ(mine.scope, SCOPE_CHOSEN);
    // Entries with fixed, selected and all meters keep their order among each other, not just
    // within their own sort.
    EXPECT_EQ(Describe(mine), (QStringList{"Cm@M3", "Vwk@sel", "C0@all", "VolumenStrom@M1"}));
    EXPECT_EQ(again[1]->scope, SCOPE_VARIABLE_UNITS);
}

} // namespace
