// The value-group list and the value-list pane: rows, groups, filters, selection kept across
// rebuilds and language changes, the settings, and the add, edit and delete flows.
#include "support/FirstMeterFrame.h"
#include "core/tables/lists/ListsTestSupport.h"
#include "core/util/Xml.h"
#include "gui/tables/lists/DlgAddCustomList.h"
#include "gui/tables/lists/DlgEditList.h"
#include "gui/tables/lists/ListCustomLists.h"
#include "gui/tables/lists/ListFinal.h"
#include "gui/tables/lists/ListUsmValues.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/UiStyle.h"
#include "support/SmallDisk.h"

#include <QRadioButton>

namespace {

// The parent of a list in a screen's place: a window of the application's lists that takes
// the clicked list and rebuilds the list when the store changed.
class CListHost : public CFirstMeterFrame
{
public:
    CListHost() { theApp.AddToolWindow(this); }
    // Ends the registration made in the constructor, so that theApp is not left with a pointer to
    // a destroyed window.
    ~CListHost() override { theApp.RemoveToolWindow(this); }
    int clicks = 0;
    // May stay null; then clicks are only counted and a change of the store rebuilds nothing. When
    // set, it points to a list created with this host as its parent, and Qt deletes it along with
    // the host.
    CValueListHoverList* list = nullptr;

protected:
    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        // A click is used up here, while the message about changed lists goes on to the base class
        // after the rebuild.
        if (message == WM_APP_HOVERLIST_CLICKED) {
            ++clicks;
            if (list)
                list->GetSelectedList();
            return true;
        }
        if (message == WM_APP_VALUE_LISTS_CHANGED && list)
            list->Rebuild(false);
        return CFirstMeterFrame::event(e);
    }
};

class ListPanesTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        AddMeters(1);
        m_meters[0]->SetMatrixVersion(150);
    }

    // Runs even when an ASSERT has ended the test early. The responder must not outlive the test,
    // as some of them hold references to its local variables.
    void TearDown() override
    {
        SetModalResponder(m_previousResponder);
        ListsTest::TearDown();
    }

    // Includes the headers and the blank row between groups, so a position found here can be
    // passed directly to SetCurSel() or OnContextCommand().
    static QStringList Rows(const CSparkHoverList& list)
    {
        QStringList rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows << list.GetItemText(i);
        return rows;
    }

    // Initialised when the fixture is constructed, before SetUp(): SetModalResponder() installs
    // the empty responder and returns the one it replaces, which TearDown() puts back.
    ModalResponder m_previousResponder = SetModalResponder(nullptr);
};

TEST_F(ListPanesTest, GroupsFilterAndKeepTheirSelection)
{
    CListHost host;
    auto* groups = new CListUsmValues(&host);
    groups->Rebuild(false);
    ASSERT_GT(groups->GetItemCount(), 10);
    EXPECT_EQ(groups->GetItemText(0), "A: Durchfluss");
    EXPECT_EQ(groups->GetCurSel(), 0);
    // indexOf() gives -1 for a missing row, so the check below has to come before the index is
    // used.
    const int gas = Rows(*groups).indexOf("F: Gas");
    ASSERT_GE(gas, 0);
    groups->SetCurSel(gas, false);
    ASSERT_TRUE(groups->GetSelectedList());

    // The filter removes the row of group A above the selected one, so the position of "F: Gas"
    // may change. The check therefore asks for the text of the current row and not for the old
    // index.
    groups->SetFilter("Temperatur");
    EXPECT_FALSE(Rows(*groups).contains("A: Durchfluss"));
    EXPECT_EQ(groups->GetItemText(groups->GetCurSel()), "F: Gas");
    // With no rows left there is no current row either. That "F: Gas" is selected again once the
    // filter is cleared shows that the selection is remembered apart from the rows.
    groups->SetFilter("keine solche Größe");
    EXPECT_EQ(groups->GetItemCount(), 0);
    groups->SetFilter({});
    EXPECT_EQ(groups->GetItemText(groups->GetCurSel()), "F: Gas");

    // The letters of the selected group's first value are the screen's setting.
    XmlNodeOwner element(XmlNewElement("CScreenUsmValues"));
    groups->WriteSettings(element.get());
    QString letters;
    ASSERT_TRUE(XmlGetChildText(element.get(), "selectedlist", letters));
    EXPECT_EQ(letters, "F");
    groups->Rebuild(false);
    EXPECT_EQ(groups->GetItemText(groups->GetCurSel()), "F: Gas");
    // A second list on the same host, filled before it reads the settings: the stored letter "F"
    // alone must lead it to the same group. Its clicks go to the same counter as those of the
    // first list.
    auto* restored = new CListUsmValues(&host);
    restored->Rebuild(false);
    restored->ReadSettings(element.get());
    EXPECT_EQ(restored->GetItemText(restored->GetCurSel()), "F: Gas");
    // Counted over the whole test and both lists: filtering, rebuilding and restoring may not add
    // further clicks.
    EXPECT_EQ(host.clicks, 1);

    // The texts must change without a call of Rebuild() from the test, and the selection must
    // survive.
    theApp.SetLanguage(LANG_EN);
    EXPECT_EQ(groups->GetItemText(0), "A: Flow");
    EXPECT_EQ(groups->GetItemText(groups->GetCurSel()), "F: Gas");
    // theApp is shared with the other tests, which compare German texts.
    theApp.SetLanguage(LANG_DE);
}

TEST_F(ListPanesTest, PaneGroupsUniversalAndSiteListsWithTheirIcons)
{
    // The entries decide the group, not the file a list comes from. A list whose entry names a
    // meter by number, as usm="0" does, belongs to the site; SELECTED_USM and ALL_USM make a list
    // universal, even when it is read from the site.
    Write("deflist.xml", R"(<usrlist><vlist title="Overview"><entry macro="Vwk" usm="SELECTED_USM"/></vlist>
        <vlist title="All"><entry macro="Cm" usm="ALL_USM"/></vlist></usrlist>)");
    ReadSite(R"(<usrlist><vlist title="Chosen"><entry macro="Cm" usm="0"/></vlist>
        <vlist title="Site, selected"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)");
    CListHost host;
    auto* pane = new CListCustomLists(&host);
    pane->Rebuild(false);
    EXPECT_EQ(Rows(*pane), (QStringList{"Universell", "Site, selected", "Overview", "All", "", "Anlagenspezifisch", "Chosen"}));
    EXPECT_TRUE(pane->IsHeaderItem(0));
    // The blank row between the two groups counts as a header, too.
    EXPECT_TRUE(pane->IsHeaderItem(4));
    // Row 0 is a header, so the first row that can be selected is 1.
    EXPECT_EQ(pane->GetCurSel(), 1);
    // Must run before the width is read. The pane needs room for at least two icons beside the
    // longest of these titles.
    ComputeValueListWidths();
    EXPECT_GE(GetValueListPaneWidth(), 2 * CListCustomLists::kIconWidth + MeasureText("Site, selected", 1).width());

    // When no list is left, the group headers go as well.
    pane->SetFilter("no such value");
    EXPECT_TRUE(Rows(*pane).isEmpty());
    // The filter looks at the values of a list, not only at its title: "All" and "Chosen" hold Cm,
    // the speed of sound, while the two lists that hold only Vwk disappear.
    pane->SetFilter("Schall");
    EXPECT_EQ(Rows(*pane), (QStringList{"Universell", "All", "", "Anlagenspezifisch", "Chosen"}));

}

TEST_F(ListPanesTest, NewListsAreNumberedAndAddedEditedAndDeleted)
{
    Write("deflist.xml", R"(<usrlist><vlist title="Overview"><entry macro="Vwk" usm="SELECTED_USM"/></vlist></usrlist>)");
    // The numbers 1 and 3 are taken, so the new title must use the gap, 2, and not continue with
    // 4.
    Write("usrlist.xml", R"(<usrlist><vlist title="Benutzerdefinierte Liste 1"><entry macro="Cm" usm="SELECTED_USM"/></vlist>
        <vlist title="Benutzerdefinierte Liste 3"><entry macro="Cm" usm="SELECTED_USM"/></vlist></usrlist>)");
    CListHost host;
    auto* pane = new CListCustomLists(&host);
    // Set before the lists change, so that the host rebuilds the pane when the store reports it.
    host.list = pane;
    pane->Rebuild(false);
    EXPECT_EQ(CListCustomLists::NewListTitle(), "Benutzerdefinierte Liste 2");

    // Add: the kind of list, then its values; the new list is selected and saved.
    SetModalResponder([](QDialog& dialog) {
        // Adding opens two dialogs one after the other, and the cast tells which of them is
        // asking.
        if (auto* add = qobject_cast<CDlgAddCustomList*>(&dialog)) {
            add->Radio(SCOPE_ALL)->setChecked(true);
            add->OnOK();
        } else if (auto* edit = qobject_cast<CDlgEditList*>(&dialog)) {
            edit->SearchEdit()->setText("Schallgeschwindigkeit");
            CTreeValues* tree = edit->Tree();
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            edit->AddSelectedValue();
            edit->OnOK();
        }
        return dialog.result();
    });
    // A null list asks for a new one; a list passed in is edited.
    pane->AddOrEditList(nullptr);
    sValueList* added = pane->GetCurrentList();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->title, "Benutzerdefinierte Liste 2");
    EXPECT_EQ(added->scope, SCOPE_ALL);
    EXPECT_EQ(Describe(*added), QStringList{"Cm@all"});
    EXPECT_EQ(host.clicks, 1);
    // The list is already in the file when AddOrEditList() returns, with no separate save.
    EXPECT_TRUE(Read("usrlist.xml").contains("Benutzerdefinierte Liste 2"));

    // Edit: the replacement becomes the current list and stays selected after a rebuild.
    SetModalResponder([](QDialog& dialog) {
        auto* edit = qobject_cast<CDlgEditList*>(&dialog);
        edit->NameEdit()->setText("Renamed");
        edit->OnOK();
        return dialog.result();
    });
    // The edit puts a new list in place of the old one, so the pointer in added is not used
    // afterwards and the current list is fetched again.
    pane->AddOrEditList(added);
    ASSERT_TRUE(pane->GetCurrentList());
    EXPECT_EQ(pane->GetCurrentList()->title, "Renamed");
    pane->Rebuild(false);
    EXPECT_EQ(pane->GetItemText(pane->GetCurSel()), "Renamed");

    // The context menu acts on the row under the cursor, not on the selection.
    const int predefined = Rows(*pane).indexOf("Overview");
    pane->SetCurSel(predefined, false);
    m_boxes.answer = IDYES;
    // Empties the record of message boxes, so the counts below cover the two deletions only.
    m_boxes.texts.clear();
    pane->OnContextCommand(Rows(*pane).indexOf("Benutzerdefinierte Liste 3"), CListCustomLists::ID_DELETE);
    EXPECT_EQ(m_boxes.texts, QStringList{"Wollen Sie die Liste Benutzerdefinierte Liste 3 wirklich löschen?"});
    // A predefined list cannot be deleted: no question appears, the count stays at 1, and
    // "Overview" is still there after the rebuild.
    pane->OnContextCommand(predefined, CListCustomLists::ID_DELETE);
    EXPECT_EQ(m_boxes.texts.size(), 1);
    pane->Rebuild(false);
    EXPECT_FALSE(Rows(*pane).contains("Benutzerdefinierte Liste 3"));
    EXPECT_TRUE(Rows(*pane).contains("Overview"));
    EXPECT_FALSE(Read("usrlist.xml").contains("Liste 3"));

    // An edit that empties the list deletes it.
    SetModalResponder([](QDialog& dialog) {
        auto* edit = qobject_cast<CDlgEditList*>(&dialog);
        edit->ResultList()->selectAll();
        edit->RemoveSelected();
        edit->OnOK();
        return dialog.result();
    });
    // Remembers the list first, so that the check of defaultList below can show that deleting a
    // list also clears its remembered title.
    SetRememberedListTitle(pane->GetCurrentList());
    pane->AddOrEditList(pane->GetCurrentList());
    EXPECT_EQ(pane->GetCurrentList(), nullptr);
    EXPECT_EQ(theApp.Settings().defaultList, "");
    pane->Rebuild(false);
    EXPECT_FALSE(Rows(*pane).contains("Renamed"));
}

// A list that could not be saved is not shown as if it were: the editor stays open with it,
// as after any failed save, and OK saves it once there is room.
TEST_F(ListPanesTest, AFailedSaveKeepsTheEditorOpenAndTheListsAsSaved)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    // From here on usrlist.xml is written to the small disk.
    theApp.SetSettingsDir(disk.Path());
    CListHost host;
    auto* pane = new CListCustomLists(&host);
    host.list = pane;
    pane->Rebuild(false);
    bool openAfterFailure = false;
    QStringList listsAfterFailure;
    SetModalResponder([&](QDialog& dialog) {
        if (auto* add = qobject_cast<CDlgAddCustomList*>(&dialog)) {
            add->Radio(SCOPE_ALL)->setChecked(true);
            add->OnOK();
        } else if (auto* edit = qobject_cast<CDlgEditList*>(&dialog)) {
            edit->SearchEdit()->setText("Schallgeschwindigkeit");
            edit->Tree()->setCurrentItem(edit->Tree()->topLevelItem(0)->child(0));
            edit->AddSelectedValue();
            // Filled only now, so that the save is the first step to run out of room. The lists
            // are read while the editor is still open, between the failed and the successful OK.
            disk.Fill();
            edit->OnOK();
            openAfterFailure = dialog.result() != QDialog::Accepted;
            for (const auto& list : GetValueLists())
                listsAfterFailure << list->title;
            disk.Free();
            edit->OnOK();
        }
        return dialog.result();
    });
    pane->AddOrEditList(nullptr);
    EXPECT_TRUE(openAfterFailure);
    EXPECT_TRUE(listsAfterFailure.isEmpty()) << listsAfterFailure.join(", ").toStdString();
    // Exactly one message: the first OK reports the full disk, the second reports nothing.
    EXPECT_EQ(m_boxes.texts, QStringList{FullDiskSaveMessage(disk.Path("usrlist.xml"))});
    ASSERT_TRUE(pane->GetCurrentList());
    EXPECT_EQ(pane->GetCurrentList()->title, "Benutzerdefinierte Liste 1");
    QFile saved(disk.Path("usrlist.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Benutzerdefinierte Liste 1"));
    // The small disk goes away at the end of the test, so the settings must point back to the
    // fixture's own directory before that.
    theApp.SetSettingsDir(m_dir.path());
}

} // namespace
