// The list editors: the kind of a new list, and the editing of a list's name and values.
#include "core/tables/lists/ListsTestSupport.h"
#include "gui/tables/lists/DlgAddCustomList.h"
#include "gui/tables/lists/DlgEditList.h"
#include "gui/tables/lists/ListFinal.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/widgets/SparkHoverList.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the list dialogs without running them modally: the tests fill the widgets, call the
// handlers directly and then read the result code and the list from TakeResult(). The usual path
// is ChooseValue(), AddSelectedValue(), OnOK(), TakeResult(). An empty TakeResult() has two
// meanings that only the result code tells apart: Rejected when nothing was changed, Accepted when
// the last value was removed. The fixture provides two meters at version 150, which the test of a
// list for chosen meters needs for its two entries of the same value.
class EditListTest : public ListsTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, and the versions can only be set once AddMeters() has filled
        // m_meters.
        ListsTest::SetUp();
        AddMeters(2);
        for (CUSM* meter : m_meters)
            meter->SetMatrixVersion(150);
    }

    // The scope is left at its default, which the editor's title shows as "ausgewählter USM". The
    // order of the macros is the order the tests expect in the rows.
    static sValueList Five()
    {
        sValueList list;
        list.kind = LIST_USER;
        list.title = "Five";
        for (const char* macro : {"Cm", "Vwk", "Vw", "VwUg", "ProfilFaktor"})
            list.entries.emplace_back(SELECTED_USM, Def(macro));
        return list;
    }

    // Writes each row as macro@meter, such as "Cm@sel" or "Cm@M2", so that one comparison checks
    // the order of the rows and the meter of each.
    static QStringList RowMacros(const CDlgEditList& dialog)
    {
        QStringList out;
        for (int row = 0; row < dialog.ResultList()->topLevelItemCount(); ++row)
            out << dialog.ResultList()->EntryAt(row)->definition->macro + u'@'
                       + dialog.ResultList()->EntryAt(row)->GetUsmText();
        return out;
    }

    // Selects the first value of the tree whose text holds the search text.
    static void ChooseValue(CDlgEditList& dialog, const QString& text)
    {
        // The first child of the first group is taken without a check, so the search text must
        // match at least one value.
        dialog.SearchEdit()->setText(text);
        dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0)->child(0));
    }
};

TEST_F(EditListTest, AddDialogOffersFourKindsAndTwoVersions)
{
    CDlgAddCustomList dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Neue benutzerdefinierte Liste: Auswahl Typ");
    EXPECT_TRUE(dialog.Radio(SCOPE_SELECTED)->isChecked());
    EXPECT_EQ(dialog.Radio(SCOPE_CHOSEN)->text(),
              "Werte für unterschiedliche, auswählbare USMs anzeigen\nTyp ist anlagenspezfisch");
    EXPECT_EQ(dialog.VersionCombo(1)->GetSelectedVersion()->versionNumber, 150);
    dialog.Radio(SCOPE_NEW_PARAMETERS)->setChecked(true);
    // Only the first version is changed; the second keeps its preset, so the dialog must return
    // 145 and 150.
    dialog.VersionCombo(1)->SelectVersion(s_catalogue->FindVersion(145, false));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetScope(), SCOPE_NEW_PARAMETERS);
    EXPECT_EQ(dialog.GetVersion1()->versionNumber, 145);
    EXPECT_EQ(dialog.GetVersion2()->versionNumber, 150);
}

TEST_F(EditListTest, ValuesAreAddedOnceMovedAndRemoved)
{
    const sValueList list = Five();
    CDlgEditList dialog(nullptr, CDlgEditList::IDD_VERSION, false, &list);
    EXPECT_EQ(dialog.windowTitle(), "Liste bearbeiten - Five (ausgewählter USM)");
    EXPECT_EQ(dialog.NameEdit()->text(), "Five");
    EXPECT_EQ(RowMacros(dialog), (QStringList{"Cm@sel", "Vwk@sel", "Vw@sel", "VwUg@sel", "ProfilFaktor@sel"}));
    EXPECT_FALSE(dialog.Button(CDlgEditList::IDC_UP)->isEnabled());

    ChooseValue(dialog, "Symmetrie");
    EXPECT_TRUE(dialog.Button(CDlgEditList::IDC_ADD)->isEnabled());
    dialog.AddSelectedValue();
    // The same value for the same meter is refused the second time, so the count below stays at 1.
    dialog.AddSelectedValue();
    EXPECT_EQ(RowMacros(dialog).count("Symmetrie@sel"), 1);

    // Rows 1 and 3 up go to 0 and 2 and stay selected; with row 0 selected nothing moves.
    dialog.ResultList()->SelectRows({1, 3});
    EXPECT_TRUE(dialog.Button(CDlgEditList::IDC_UP)->isEnabled());
    dialog.MoveSelected(ERowMove::Up);
    EXPECT_EQ(RowMacros(dialog).mid(0, 4), (QStringList{"Vwk@sel", "Cm@sel", "VwUg@sel", "Vw@sel"}));
    EXPECT_EQ(dialog.ResultList()->GetSelectedRows(), (std::vector<int>{0, 2}));
    dialog.MoveSelected(ERowMove::Up);
    EXPECT_EQ(RowMacros(dialog).mid(0, 4), (QStringList{"Vwk@sel", "Cm@sel", "VwUg@sel", "Vw@sel"}));
    // The selected rows 0 and 2, Vwk and VwUg, go behind the other four and keep their order,
    // landing in rows 4 and 5.
    dialog.MoveSelected(ERowMove::End);
    EXPECT_EQ(RowMacros(dialog), (QStringList{"Cm@sel", "Vw@sel", "ProfilFaktor@sel", "Symmetrie@sel", "Vwk@sel", "VwUg@sel"}));
    // Relies on the selection having moved along with the rows: it removes Vwk and VwUg and leaves
    // the four others.
    dialog.RemoveSelected();
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The caller owns the result, which is a list of its own and not the edited one.
    const std::unique_ptr<sValueList> result = dialog.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, LIST_USER);
    EXPECT_EQ(Describe(*result), (QStringList{"Cm@sel", "Vw@sel", "ProfilFaktor@sel", "Symmetrie@sel"}));
    EXPECT_EQ(Describe(list).size(), 5); // the edited list is left as it was
}

TEST_F(EditListTest, RenameEmptyAndUnchangedLists)
{
    const sValueList list = Five();
    {
        CDlgEditList dialog(nullptr, CDlgEditList::IDD_VERSION, false, &list);
        // OK without a change ends like a cancel, so a caller has nothing to save.
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.TakeResult());
    }
    {
        CDlgEditList dialog(nullptr, CDlgEditList::IDD_VERSION, false, &list);
        dialog.NameEdit()->setText("Renamed");
        dialog.OnOK();
        const auto result = dialog.TakeResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->title, "Renamed");
        // Five() sets no titleDe and the rename adds none; the new name goes into title alone.
        EXPECT_EQ(result->titleDe, "");
        EXPECT_EQ(Describe(*result), Describe(list));
    }
    {
        CDlgEditList dialog(nullptr, CDlgEditList::IDD_VERSION, false, &list);
        dialog.ResultList()->selectAll();
        dialog.RemoveSelected();
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Accepted without a list means that the list was emptied, which the list pane treats as a
        // deletion.
        EXPECT_FALSE(dialog.TakeResult());
    }
}

TEST_F(EditListTest, ChosenMetersListsAddForTheMeterPickedAtTheLeft)
{
    sValueList list;
    list.kind = LIST_SITE;
    list.scope = SCOPE_CHOSEN;
    list.title = "Site";
    CDlgEditList dialog(nullptr, CDlgEditList::IDD_CHOSEN_METERS, true, &list);
    EXPECT_EQ(dialog.windowTitle(), "Liste bearbeiten - Site (mehrere USMs, anlagenspezifisch)");
    ASSERT_EQ(dialog.UsmChooser()->GetItemCount(), 2);
    // The search text finds the value with the macro Cm, as the rows below show.
    ChooseValue(dialog, "Schallgeschwindigkeit");
    dialog.AddSelectedValue();
    // The value is chosen anew after the switch to the second meter. The same macro is accepted
    // twice here because the meter counts when duplicates are looked for: Cm@M1 and Cm@M2 are
    // different entries.
    dialog.UsmChooser()->SetCurSel(1, true);
    ChooseValue(dialog, "Schallgeschwindigkeit");
    dialog.AddSelectedValue();
    EXPECT_EQ(RowMacros(dialog), (QStringList{"Cm@M1", "Cm@M2"}));
    EXPECT_EQ(dialog.ResultList()->columnWidth(0), CDlgEditList::kUsmColumnWidth);
    dialog.OnOK();
    const auto result = dialog.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, LIST_SITE);
    // Holds because the two entries name different meters.
    EXPECT_TRUE(result->HasSeveralUsms());
}

} // namespace
