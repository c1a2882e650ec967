/*
 * Drives the meter picker inside a main frame and on its own, and the combo of catalogue versions.
 * Choose plays the user's part; inside a frame the test then compares the frame's selection with
 * its current meter, which part ways once all meters are chosen. The meter list and the catalogue
 * are shared through theApp, so a test that adds a meter or a version takes it out again before it
 * ends.
 */
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/AppEvent.h"
#include "FrameTestFixture.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "support/ExpertPass.h"

namespace {

using PickerTest = FrameTest;

CUsmCombo* FramePicker(CMainFrame* frame)
{
    return static_cast<CWidgetUsmCombo*>(frame->GetForm()->GetUsmPicker())->GetCombo();
}

// Both steps are needed: setCurrentIndex changes the row but does not emit activated, which Qt
// reserves for a choice by the user, so the signal is emitted by hand.
void Choose(CUsmCombo* combo, int row)
{
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

TEST_F(PickerTest, TheFormsPickerSelectsForTheFrameAndOffersAllMetersOnTheErrorsScreen)
{
    CMainFrame* frame = Open(Meter("Nord"), Meter("Nord"), SCREEN_DASHBOARD);
    CUsmCombo* picker = FramePicker(frame);
    EXPECT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Nord"));

    Choose(picker, 1);
    EXPECT_EQ(frame->GetSelection(), Meter("Sued"));
    EXPECT_EQ(frame->GetCurrentUsm(), Meter("Sued"));

    ShowScreen(frame, SCREEN_ERRORS);
    // The row for all meters goes in front, so Sued moves from row 1 to row 2 and is checked by
    // its text instead of its index.
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Alle USMs"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Sued"));
    Choose(picker, 0);
    EXPECT_EQ(frame->GetSelection(), nullptr);
    EXPECT_EQ(frame->GetCurrentUsm(), Meter("Sued"));

    // Another language names all meters in it, and the choice stays. Its table lies beside
    // the test.
    const QString executableDir = theApp.GetExecutableDir();
    theApp.SetExecutableDir(QCoreApplication::applicationDirPath());
    theApp.SetLanguage(LANG_EN);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("All USMs"));
    EXPECT_EQ(picker->currentIndex(), 0);
    theApp.SetLanguage(LANG_DE);
    theApp.SetExecutableDir(executableDir);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Alle USMs"));

    // Leaving the errors screen shows the frame's current meter again.
    ShowScreen(frame, SCREEN_VALUES);
    EXPECT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Sued"));
}

TEST_F(PickerTest, APlainPickerOutsideAFrameOnlyChooses)
{
    CMainFrame* frame = Open(Meter("Nord"), Meter("Nord"), SCREEN_DASHBOARD);
    CUsmCombo picker;
    picker.SetAllShown(true);
    picker.FillAndSelect(Meter("Sued"));
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.GetSelectedUsm(), Meter("Sued"));
    Choose(&picker, 0);
    EXPECT_EQ(picker.GetSelectedUsm(), nullptr);
    EXPECT_EQ(frame->GetSelection(), Meter("Nord")); // nothing was sent

    // Without a frame to follow, a changed meter list keeps the choice.
    SendAppMessage(&picker, WM_APP_METER_LIST_CHANGED);
    EXPECT_EQ(picker.currentIndex(), 0);
    CUSM* gone = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("Gone"), 0, 0, false);
    SendAppMessage(&picker, WM_APP_METER_LIST_CHANGED);
    Choose(&picker, picker.findText(QStringLiteral("Gone")));
    EXPECT_EQ(picker.GetSelectedUsm(), gone);
    // The chosen meter leaves the site: none is chosen, never another one.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), gone);
    SendAppMessage(&picker, WM_APP_METER_LIST_CHANGED);
    // GetSelectedUsm returns null for the all-meters row 0 as well as for no row, so only the
    // index tells the two apart.
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.GetSelectedUsm(), nullptr);
    EXPECT_EQ(picker.count(), 3);
    picker.clear();
    EXPECT_EQ(picker.GetSelectedUsm(), nullptr); // no row: no meter
}

TEST(MatrixCombo, ListsTheInstalledVersionsAndKeepsItsRowForAnUnknownOne)
{
    std::vector<CUSMWerte*>& versions = theApp.GetCatalogue().versions;
    const std::size_t before = versions.size();
    CUSMWerte newer(151, {}), older(150, {}), absent(140, {});
    // The combo fills itself on construction, so both versions have to be in the catalogue before
    // it is created; 151 then stands at row "before", its index in the vector.
    versions.insert(versions.end(), {&newer, &older});
    CMatrixCombo combo;
    ASSERT_EQ(combo.count(), static_cast<int>(before) + 2);
    EXPECT_EQ(combo.itemText(static_cast<int>(before)), QStringLiteral("151"));
    combo.SelectVersion(&older);
    EXPECT_EQ(combo.GetSelectedVersion(), &older);
    combo.SelectVersion(&absent);
    EXPECT_EQ(combo.GetSelectedVersion(), &older);
    // The added versions are local objects, so their pointers must leave the shared catalogue
    // before the test returns.
    versions.resize(before);
}

} // namespace
