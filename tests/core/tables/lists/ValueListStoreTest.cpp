// The application's value lists: loading with the list windows, the site's lists, replacing,
// deleting and adding with their messages, the remembered list and meter removal.
#include "ListsTestSupport.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/util/Xml.h"
#include "support/SmallDisk.h"


namespace {

const QByteArray DEFLIST = R"(<usrlist><vlist title="Overview"><entry macro="Vwk" usm="SELECTED_USM"/></vlist>
<vlist title="Flows"><entry macro="VolumenStrom" usm="ALL_USM"/></vlist></usrlist>)";
const QByteArray USRLIST = R"(<usrlist><vlist title="Mine"><entry macro="Cm" usm="SELECTED_USM"/></vlist></usrlist>)";
const QByteArray USRLIST2 = R"(<usrlist><vlist title="Mine"><entry macro="Cm" usm="SELECTED_USM"/></vlist>
<vlist title="Second"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)";

class ValueListStoreTest : public ListsTest
{
protected:
    static QStringList Titles()
    {
        QStringList out;
        for (const auto& list : GetValueLists())
            out << QString::number(list->kind) + u':' + list->title;
        return out;
    }

    static sValueList* Find(const QString& title)
    {
        for (const auto& list : GetValueLists())
            if (list->title == title)
                return list.get();
        return nullptr;
    }

    // The user's file as "title:macro,macro" per list, in the file's order.
    QStringList FileLists() const
    {
        QStringList out;
        XmlNodeOwner root(XmlLoadFile(Path("usrlist.xml"), DEFINITION_FILE_XML_LIMITS, nullptr, false));
        for (const xmlNode* list = root ? root->children : nullptr; list; list = list->next) {
            if (list->type != XML_ELEMENT_NODE)
                continue;
            QStringList macros;
            for (const xmlNode* entry = list->children; entry; entry = entry->next) {
                if (entry->type == XML_ELEMENT_NODE)
                    macros << XmlGetAttr(entry, "macro");
            }
            out << XmlGetAttr(list, "title") + u':' + macros.join(u',');
        }
        return out;
    }

    static std::unique_ptr<sValueList> NewList(int kind, const QString& title, std::vector<CListEntry> entries = {})
    {
        auto list = std::make_unique<sValueList>();
        list->kind = kind;
        list->title = title;
        list->entries = std::move(entries);
        return list;
    }
};

TEST_F(ValueListStoreTest, FirstWindowLoadsProgramListsLastFreesThemButNotTheSites)
{
    Write("deflist.xml", DEFLIST);
    Write("usrlist.xml", USRLIST);
    ReadSite(R"(<usrlist><vlist title="Site"><entry macro="Cm" usm="SELECTED_USM"/></vlist></usrlist>)");
    AcquireValueLists();
    AcquireValueLists();
    EXPECT_EQ(Titles(), (QStringList{"2:Site", "0:Overview", "0:Flows", "1:Mine"}));
    ReleaseValueLists();
    EXPECT_EQ(Titles().size(), 4);
    ReleaseValueLists();
    EXPECT_EQ(Titles(), QStringList{"2:Site"});

    // A save of the site file after the last list window still holds the site's lists.
    XmlNodeOwner site(BuildSiteValueListsXml());
    ValueListArray read;
    EXPECT_EQ(ReadValueListsXml(site.get(), read, LIST_SITE), 1);
    AcquireValueLists();
    EXPECT_EQ(Titles(), (QStringList{"2:Site", "0:Overview", "0:Flows", "1:Mine"}));
}

TEST_F(ValueListStoreTest, ImportingTheSameSiteListsAddsNoDuplicates)
{
    AddMeters(1);
    const QByteArray site = R"(<usrlist><vlist title="A"><entry macro="Cm" usm="0"/></vlist>
        <vlist title="B"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)";
    ReadSite(site);
    ReadSite(site);
    ReadSite(R"(<usrlist><vlist title="B"/><vlist title="C"/><vlist title="C"/></usrlist>)");
    EXPECT_EQ(Titles(), (QStringList{"2:A", "2:B", "2:C", "2:C"}));
    ReadSite(R"(<usrlist><vlist title="D"><entry macro="Cm" usm="7"/></vlist></usrlist>)", false);
    ClearSiteValueLists();
    EXPECT_TRUE(GetValueLists().empty());
}

TEST_F(ValueListStoreTest, UsrlistIniIsConvertedOnceWhenUsrlistXmlHoldsNoList)
{
    Write("usrlist.ini", "Old\n Cm\n");
    Write("usrlist.xml", "<usrlist><other/></usrlist>");
    AcquireValueLists();
    EXPECT_EQ(Titles(), QStringList{"1:Old"});
    EXPECT_TRUE(Read("usrlist.xml").contains("title=\"Old\""));
    EXPECT_TRUE(QFile::exists(Path("usrlist.ini")));
    ReleaseValueLists();

    // With lists in the XML file the text file is left alone.
    Write("usrlist.ini", "Older\n Vwk\n");
    AcquireValueLists();
    EXPECT_EQ(Titles(), QStringList{"1:Old"});
}

TEST_F(ValueListStoreTest, ReplaceDeleteAndAddAnnounceThemselvesAndSave)
{
    Write("usrlist.xml", USRLIST);
    AcquireValueLists();
    CListMessages messages;
    sValueList* mine = Find("Mine");
    auto edited = NewList(LIST_USER, "Mine 2", {CListEntry(SELECTED_USM, Def("Vwk"))});
    sValueList* replacement = edited.get();
    ReplaceValueList(mine, std::move(edited));
    ASSERT_EQ(messages.seen.size(), 2u);
    EXPECT_EQ(messages.seen[0].message, WM_APP_VALUE_LIST_REPLACED);
    EXPECT_EQ(messages.seen[0].wParam, reinterpret_cast<std::uintptr_t>(mine));
    EXPECT_EQ(messages.seen[0].lParam, reinterpret_cast<std::intptr_t>(replacement));
    EXPECT_EQ(messages.seen[1].message, WM_APP_VALUE_LISTS_CHANGED);
    EXPECT_EQ(Titles(), QStringList{"1:Mine 2"});
    EXPECT_TRUE(Read("usrlist.xml").contains("title=\"Mine 2\""));

    ReplaceValueList(nullptr, NewList(LIST_USER, "Added"));
    EXPECT_EQ(messages.seen[2].count, 1u); // announced before it joins
    EXPECT_EQ(messages.seen[3].count, 2u);
    ReplaceValueList(replacement, nullptr);
    EXPECT_EQ(Titles(), QStringList{"1:Added"});
    EXPECT_FALSE(Read("usrlist.xml").contains("Mine"));

    // A site list is saved with the site file; a predefined list is never replaced.
    const int siteSaves = theApp.SiteFileSaves();
    ReplaceValueList(nullptr, NewList(LIST_SITE, "Site list", {CListEntry(SELECTED_USM, Def("Cm"))}));
    EXPECT_EQ(theApp.SiteFileSaves(), siteSaves + 1);
    EXPECT_FALSE(Read("usrlist.xml").contains("Site list"));
    auto predefined = NewList(LIST_PREDEFINED, "P");
    const std::size_t seen = messages.seen.size();
    ReplaceValueList(predefined.get(), nullptr);
    EXPECT_EQ(messages.seen.size(), seen);
}

// Another running program saves the user's lists too. A save puts in only the lists this
// program added, changed, renamed or removed, each into the file as the other program left
// it: the list the other one added stays, and so does its change of a list this program did
// not touch. The whole file as this program had loaded it went over the other's.
TEST_F(ValueListStoreTest, AnotherProgramsListsStayAndOnlyThisProgramsChangesGoIntoTheFile)
{
    Write("usrlist.xml", USRLIST2);
    AcquireValueLists();
    // The other program's save: "Mine" changed, "Other" added.
    Write("usrlist.xml", R"(<usrlist><vlist title="Mine"><entry macro="Vwk" usm="SELECTED_USM"/></vlist>
        <vlist title="Second"><entry macro="Vwk" usm="SELECTED_USM"/></vlist>
        <vlist title="Other"><entry macro="VolumenStrom" usm="SELECTED_USM"/></vlist></usrlist>)");
    ASSERT_TRUE(ReplaceValueList(nullptr, NewList(LIST_USER, "Added", {CListEntry(SELECTED_USM, Def("Cm"))})));
    EXPECT_EQ(FileLists(), (QStringList{"Mine:Vwk", "Second:Vwk", "Added:Cm", "Other:VolumenStrom"}));
    ASSERT_TRUE(ReplaceValueList(Find("Second"), NewList(LIST_USER, "Renamed", {CListEntry(SELECTED_USM, Def("Cm"))})));
    ASSERT_TRUE(ReplaceValueList(Find("Added"), nullptr));
    EXPECT_EQ(FileLists(), (QStringList{"Mine:Vwk", "Renamed:Cm", "Other:VolumenStrom"}));
    // This program's own lists are as it has them; the other's come with its next start.
    EXPECT_EQ(Titles(), (QStringList{"1:Mine", "1:Renamed"}));
}

TEST_F(ValueListStoreTest, RememberedTitleFollowsReplaceAndDelete)
{
    Write("deflist.xml", DEFLIST);
    AcquireValueLists();
    EXPECT_EQ(FindRememberedValueList(false), nullptr);
    EXPECT_EQ(FindRememberedValueList(true), Find("Overview"));

    // Added while no list is remembered: still none is the default.
    ReplaceValueList(nullptr, NewList(LIST_USER, "New"));
    EXPECT_EQ(theApp.Settings().defaultList, "");
    EXPECT_EQ(FindRememberedValueList(false), nullptr);
    SetRememberedListTitle(Find("New"));
    ReplaceValueList(Find("New"), NewList(LIST_USER, "Renamed"));
    EXPECT_EQ(theApp.Settings().defaultList, "Renamed");
    ReplaceValueList(Find("Renamed"), nullptr);
    EXPECT_EQ(theApp.Settings().defaultList, "");

    SetRememberedListTitle(Find("Flows"));
    EXPECT_EQ(FindRememberedValueList(false), Find("Flows"));
    ReplaceValueList(nullptr, NewList(LIST_USER, "Other"));
    EXPECT_EQ(theApp.Settings().defaultList, "Flows");
    SetRememberedListTitle(nullptr);
    EXPECT_EQ(theApp.Settings().defaultList, "");
}

TEST_F(ValueListStoreTest, UserListsAreNeverWrittenWhileNotLoaded)
{
    Write("usrlist.xml", USRLIST);
    SaveValueLists(LIST_USER);
    EXPECT_EQ(Read("usrlist.xml"), USRLIST);
}

TEST_F(ValueListStoreTest, DamagedUserFileIsKeptAsideAndTheUserToldBeforeAnythingIsSaved)
{
    for (const auto& [how, bytes] : DamagedCopies(USRLIST2)) {
        SCOPED_TRACE(how);
        Write("usrlist.xml", bytes);
        m_boxes.texts.clear();
        AcquireValueLists();
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_TRUE(m_boxes.texts[0].contains(Path("usrlist.xml.damaged"))) << m_boxes.texts[0].toStdString();
        EXPECT_EQ(Read("usrlist.xml.damaged"), bytes);
        // The first change writes a new file; the copy stays as it was.
        ReplaceValueList(nullptr, NewList(LIST_USER, "New"));
        EXPECT_TRUE(Read("usrlist.xml").contains("New"));
        EXPECT_EQ(Read("usrlist.xml.damaged"), bytes);
        ReleaseValueLists();
        QFile::remove(Path("usrlist.xml.damaged"));
    }

    // A second damage gets a copy of its own, also when the older text file is converted.
    Write("usrlist.xml", "<usrlist");
    Write("usrlist.xml.damaged", "first");
    Write("usrlist.ini", "Old\n Cm\n");
    AcquireValueLists();
    EXPECT_EQ(Read("usrlist.xml.damaged"), "first");
    EXPECT_EQ(Read("usrlist.xml.damaged.2"), "<usrlist");
    EXPECT_TRUE(Read("usrlist.xml").contains("Old"));
}

TEST_F(ValueListStoreTest, UserFileWithEntriesThatCannotBeReadIsKeptBeforeTheyAreDropped)
{
    const QByteArray partly = R"(<usrlist><vlist title="Mine"><entry macro="Cm" usm="SELECTED_USM"/>
        <entry macro="NoSuchValue" usm="SELECTED_USM"/></vlist></usrlist>)";
    Write("usrlist.xml", partly);
    AcquireValueLists();
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(Read("usrlist.xml.damaged"), partly);
    ASSERT_TRUE(Find("Mine"));
    EXPECT_EQ(Describe(*Find("Mine")), QStringList{"Cm@sel"});
    EXPECT_TRUE(Read("usrlist.xml").contains("Mine"));
}

TEST_F(ValueListStoreTest, AListThatCannotBeSavedOnAFullDiskLeavesTheFileAsItWasAndTheUserIsTold)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    QFile file(disk.Path("usrlist.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(USRLIST2);
    file.close();
    AcquireValueLists();
    const QStringList before = Titles();
    sValueList* mine = Find("Mine");
    disk.Fill();
    CListMessages messages;
    EXPECT_FALSE(ReplaceValueList(nullptr, NewList(LIST_USER, "New")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), USRLIST2);
    file.close();
    // Said as every save says it: the file, why, and that the old one is unchanged.
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], FullDiskSaveMessage(disk.Path("usrlist.xml")));
    // The lists stay as the file has them, for the editor to stay open on: nothing added,
    // edited or deleted, and no window told of a change.
    EXPECT_FALSE(ReplaceValueList(mine, NewList(LIST_USER, "Edited")));
    EXPECT_FALSE(ReplaceValueList(mine, nullptr));
    EXPECT_EQ(Titles(), before);
    EXPECT_EQ(Find("Mine"), mine);
    EXPECT_TRUE(messages.seen.empty());
    // With room again the change is saved.
    disk.Free();
    EXPECT_TRUE(ReplaceValueList(mine, NewList(LIST_USER, "Edited")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Edited"));
    ReleaseValueLists();
    theApp.SetSettingsDir(m_dir.path());
}

TEST_F(ValueListStoreTest, RemovingAMeterEmptiesOnlyItsListsThatNameMeters)
{
    AddMeters(2);
    ReadSite(R"(<usrlist>
        <vlist title="Only M1"><entry macro="Cm" usm="0"/><entry macro="Vwk" usm="0"/></vlist>
        <vlist title="Both"><entry macro="Cm" usm="0"/><entry macro="Cm" usm="1"/></vlist>
        <vlist title="Chosen, empty"/>
        <vlist title="Selected"><entry macro="Cm" usm="SELECTED_USM"/></vlist></usrlist>)");
    Find("Chosen, empty")->scope = SCOPE_CHOSEN;
    CListMessages messages;
    sValueList* gone = Find("Only M1");
    RemoveUsmFromValueLists(m_meters[0]);
    EXPECT_EQ(Titles(), (QStringList{"2:Both", "2:Selected"}));
    EXPECT_EQ(Describe(*Find("Both")), QStringList{"Cm@M2"});
    ASSERT_EQ(messages.seen.size(), 2u);
    EXPECT_EQ(messages.seen[1].wParam, reinterpret_cast<std::uintptr_t>(gone));
    EXPECT_EQ(messages.seen[1].lParam, 0);
}

} // namespace
