/*
 * Drives the site information dialog against the site held by theApp and the files Alpha.xml,
 * Beta.xml and sites.xml in the test's folder. SetUp makes Alpha the current site and Beta a
 * second one whose name is taken. A test opens one or more dialogs, changes fields through Edit
 * and Country, closes with OK or Cancel, and then compares the site in memory, the files, the
 * boxes shown and the number of broadcasts. Since theApp outlives each test, TearDown puts back
 * the name and clears the site's details.
 */
#include "core/platform/AppEvent.h"
#include "gui/app/sites/DlgSiteInfo.h"
#include "gui/app/sites/SiteCountries.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "SiteTestFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/QtPrinters.h"
#include "support/SmallDisk.h"

namespace {

// Counts the site-information broadcasts it receives as a tool window.
class CBroadcastCounter : public QWidget
{
public:
    // The broadcast goes to the registered tool windows, so the widget signs up for its whole life
    // and must sign off before it is destroyed.
    CBroadcastCounter() { theApp.AddToolWindow(this); }
    ~CBroadcastCounter() override { theApp.RemoveToolWindow(this); }
    int count = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == static_cast<QEvent::Type>(WM_APP_SITE_INFO_CHANGED))
            ++count;
        return QWidget::event(e);
    }
};

class SiteInfo : public SiteTestFixture
{
protected:
    void SetUp() override
    {
        SiteTestFixture::SetUp();
        m_previousName = theApp.GetSiteName();
        // Name and details come before the save, which writes them to Alpha.xml, the file named
        // after the site.
        theApp.SetSiteName("Alpha");
        theApp.SetSiteInfo("Client", "Town", "Deutschland", "/pictures/station.jpg");
        theApp.SaveSiteFile();
        Write("Beta.xml", "<site/>");
        Write("sites.xml", R"(<sites><site name="Alpha"/><site name="Beta"/></sites>)");
    }
    void TearDown() override
    {
        theApp.SetSiteName(m_previousName);
        theApp.SetSiteInfo({}, {}, {}, {});
        SiteTestFixture::TearDown();
    }

    // The cast isn't checked at run time, so the id must be that of a line edit.
    static QLineEdit* Edit(CDlgSiteSettings& dlg, int id) { return static_cast<QLineEdit*>(FindCtrl(&dlg, id)); }
    static CSparkColorCombo* Country(CDlgSiteSettings& dlg)
    {
        return static_cast<CSparkColorCombo*>(FindCtrl(&dlg, CDlgSiteSettings::IDC_COUNTRY));
    }

    // Exists before SetUp runs, so the expected counts also rely on SetSiteInfo and SaveSiteFile
    // sending no broadcast themselves.
    CBroadcastCounter counter;

private:
    QString m_previousName;
};

TEST_F(SiteInfo, OpensWithTheSiteAndTheCountryList)
{
    CDlgSiteSettings dlg(nullptr);
    EXPECT_EQ("Anlageninformation", dlg.windowTitle());
    EXPECT_EQ("Alpha", Edit(dlg, CDlgSiteSettings::IDC_NAME)->text());
    EXPECT_EQ("Client", Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->text());
    EXPECT_EQ("Town", Edit(dlg, CDlgSiteSettings::IDC_LOCATION)->text());
    EXPECT_EQ("/pictures/station.jpg", Edit(dlg, CDlgSiteSettings::IDC_IMAGE)->text());
    CSparkColorCombo* country = Country(dlg);
    EXPECT_EQ("Deutschland", country->currentText());
    // The prompt is a cue text and not an entry, so the combo has exactly as many entries as the
    // list has countries.
    EXPECT_EQ(198, country->count());
    EXPECT_EQ("-- Land auswählen --", country->GetCueText());

    const QStringList& list = SiteCountries();
    ASSERT_EQ(198, list.size());
    // A set drops duplicates, so the same size means that no country is listed twice.
    EXPECT_EQ(198, QSet<QString>(list.begin(), list.end()).size());
    EXPECT_EQ("افغانستان", list.first());
    EXPECT_EQ("Andorra", list[2]);
    EXPECT_EQ("Zimbabwe", list.last());
    // The name contains a zero-width joiner, written as an escape because it can't be seen in an
    // editor; without it the exact comparison would fail.
    EXPECT_TRUE(list.contains(QString::fromUtf16(u"ශ්\u200Dරී ලංකාව")));
}

TEST_F(SiteInfo, ChangingTheClientSavesAndBroadcastsWithoutRename)
{
    CDlgSiteSettings dlg(nullptr);
    Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->setText("New client");
    Country(dlg)->setEditText("Atlantis");
    dlg.OnOK();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ("Alpha", theApp.GetSiteName());
    const QByteArray file = Read("Alpha.xml");
    EXPECT_TRUE(file.contains(R"(client="New client")")) << file.constData();
    EXPECT_TRUE(file.contains(R"(country="Atlantis")"));

    // A country of the user's own stays.
    theApp.SetSiteInfo({}, {}, {}, {});
    // The details were emptied just before, so "Atlantis" can only come from the file.
    theApp.LoadSiteFile(Path("Alpha.xml"));
    CDlgSiteSettings again(nullptr);
    EXPECT_EQ("Atlantis", Country(again)->currentText());
}

TEST_F(SiteInfo, TheNameOfAnotherSiteIsRefusedAndTheDialogStaysOpen)
{
    const QByteArray before = Read("Alpha.xml");
    CDlgSiteSettings dlg(nullptr);
    dlg.show();
    dlg.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check below needs an active dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The focus starts on another field, which shows that the refusal moves it to the name.
    Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->setFocus();
    Edit(dlg, CDlgSiteSettings::IDC_NAME)->setText("Beta");
    dlg.OnOK();
    EXPECT_EQ((QStringList{"Anlage Beta schon vorhanden"}), boxes.texts);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(FindCtrl(&dlg, CDlgSiteSettings::IDC_NAME), QApplication::focusWidget());
    EXPECT_EQ(0, counter.count);
    EXPECT_EQ(before, Read("Alpha.xml"));
}

TEST_F(SiteInfo, ANewNameRenamesFileAndTreeEntry)
{
    CDlgSiteSettings dlg(nullptr);
    Edit(dlg, CDlgSiteSettings::IDC_NAME)->setText("Gamma");
    dlg.OnOK();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ("Gamma", theApp.GetSiteName());
    EXPECT_FALSE(Exists("Alpha.xml"));
    // The client was not edited, so it has to move to the renamed file along with the rest.
    EXPECT_TRUE(Read("Gamma.xml").contains(R"(client="Client")"));
    EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="Gamma"/>)"));
}

TEST_F(SiteInfo, AFailedRenameIsReportedAndTheFieldsStayWithTheOldName)
{
    // Without the old file there is nothing to rename, which makes the rename fail.
    ASSERT_TRUE(QFile::remove(Path("Alpha.xml")));
    CDlgSiteSettings dlg(nullptr);
    Edit(dlg, CDlgSiteSettings::IDC_NAME)->setText("Gamma");
    Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->setText("Kept");
    dlg.OnOK();
    ASSERT_EQ(1, boxes.texts.size());
    EXPECT_TRUE(boxes.texts.first().startsWith("Die Anlage konnte nicht in Gamma umbenannt werden.")) << boxes.texts.first().toStdString();
    EXPECT_EQ("Alpha", theApp.GetSiteName());
    // The failed rename doesn't hold up the rest of the OK: the client is saved, and Alpha.xml
    // exists again under the old name.
    EXPECT_TRUE(Read("Alpha.xml").contains(R"(client="Kept")"));
    EXPECT_FALSE(Exists("Gamma.xml"));
}

// One OK, one save, one box: the file, why, and that the old file is unchanged. The frame
// runs the dialog modal for the whole program, and the user answers the box with Enter:
// the key goes to the modal window on top. A box beside the dialog would not be that
// window, so the Enter would press the dialog's OK again, and the save and its box would
// come twice.
TEST_F(SiteInfo, AnOkOnAFullDiskShowsTheSiteFileBoxOnceOverTheDialog)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    // Saved while there is still room, so that there is an old file the failed save could damage.
    theApp.SaveSiteFile();
    const QString path = disk.Path("Alpha.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    CDlgSiteSettings dlg(nullptr);
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->setText("New client");

    QStringList shown;
    // Notes the text and then runs the real box, as the hook below needs one on the screen. The
    // presenter that was set before is returned and put back at the end.
    const MessageBoxPresenter capture = SetMessageBoxPresenter([&](QObject* owner, unsigned type, const QString& text) {
        shown << text;
        return CSparkMessageBox::Run(qobject_cast<QWidget*>(owner), type, text);
    });
    CSparkMessageBox::SetShowHook([&](CSparkMessageBox& box) {
        // If the Enter pressed the dialog's OK again, each box would lead to another. Keys are
        // sent for the first two boxes only, which ends such a chain and still leaves more than
        // one text in shown.
        if (shown.size() < 3)
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        // A box the Enter missed is clicked.
        if (box.isVisible())
            box.done(IDOK);
    });
    // The disk is full only during the click, so the save made by this OK is the one that fails.
    disk.Fill();
    qobject_cast<QPushButton*>(FindCtrl(&dlg, IDOK))->click();
    disk.Free();
    // The hook and the presenter refer to local variables of this test and must not outlive it.
    CSparkMessageBox::SetShowHook(nullptr);
    SetMessageBoxPresenter(capture);

    // The dialog closes as accepted although the save failed; the box is what tells the user.
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(shown, QStringList{FullDiskSaveMessage(path)});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Dialogs of two windows, both opened on the same site: each OK writes only what its user
// changed, onto the site as it stands then. The second never renames the site back nor
// writes the first one's fields back; a dialog whose user changed nothing changes nothing.
TEST_F(SiteInfo, OkWritesOnlyWhatItsUserChangedOntoTheSiteAsItStands)
{
    // All three are opened while the site is still Alpha, so the later two hold its old name and
    // client in their fields when they are confirmed.
    CDlgSiteSettings first(nullptr);
    CDlgSiteSettings second(nullptr);
    CDlgSiteSettings untouched(nullptr);
    Edit(first, CDlgSiteSettings::IDC_NAME)->setText("Gamma");
    Edit(first, CDlgSiteSettings::IDC_CLIENT)->setText("First client");
    Country(first)->setEditText("Atlantis");
    first.OnOK();
    ASSERT_EQ("Gamma", theApp.GetSiteName());

    Edit(second, CDlgSiteSettings::IDC_LOCATION)->setText("Second town");
    second.OnOK();
    EXPECT_EQ(QDialog::Accepted, second.result());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ("Gamma", theApp.GetSiteName());
    EXPECT_EQ("First client", theApp.GetSiteClient());
    EXPECT_EQ("Second town", theApp.GetSiteLocation());
    EXPECT_EQ("Atlantis", theApp.GetSiteCountry());
    EXPECT_EQ("/pictures/station.jpg", theApp.GetSiteReportImage());
    EXPECT_FALSE(Exists("Alpha.xml"));
    const QByteArray file = Read("Gamma.xml");
    EXPECT_TRUE(file.contains(R"(client="First client")")) << file.constData();
    EXPECT_TRUE(file.contains(R"(country="Atlantis")")) << file.constData();
    // One broadcast for each OK that changed something; the third dialog below adds none.
    EXPECT_EQ(2, counter.count);

    untouched.OnOK();
    EXPECT_EQ(QDialog::Accepted, untouched.result());
    EXPECT_EQ("Gamma", theApp.GetSiteName());
    EXPECT_EQ("First client", theApp.GetSiteClient());
    EXPECT_EQ("Second town", theApp.GetSiteLocation());
    EXPECT_EQ(file, Read("Gamma.xml"));
    EXPECT_EQ(2, counter.count);
}

TEST_F(SiteInfo, CancelChangesNothing)
{
    const QByteArray before = Read("Alpha.xml");
    CDlgSiteSettings dlg(nullptr);
    Edit(dlg, CDlgSiteSettings::IDC_CLIENT)->setText("Other");
    dlg.reject();
    EXPECT_EQ(before, Read("Alpha.xml"));
    EXPECT_EQ("Client", theApp.GetSiteClient());
    EXPECT_EQ(0, counter.count);
}

} // namespace
