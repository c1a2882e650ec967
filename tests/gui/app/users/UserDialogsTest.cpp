#include "core/app/users/UserLevels.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/Md5.h"
#include "gui/app/DlgAbout.h"
#include "gui/app/DlgSplashScreen.h"
#include "gui/app/options/DlgUserSettings.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/app/users/DlgManagePasswords.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/grid/SparkGrid.h"
#include "support/UsersTestCore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "support/MessageBoxCapture.h"
#include "support/QtPrinters.h"
#include "support/ExpertPass.h"

namespace {

class UserDialogs : public ::testing::Test
{
protected:
    CUsersTestCore core;
    CMessageBoxCapture boxes;
};

QString Md5Of(const QByteArray& bytes)
{
    return CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest();
}

TEST_F(UserDialogs, LoginChecksTheChosenLevel)
{
    core.GetIni()->WriteString(SETTINGS_SECTION, LEVEL2_DIGEST_KEY, Md5Of("konfig"));
    core.AddUser("eva", u'E', "expert-pw");
    {
        // A level-3 entry's password does not open Configurator.
        CDlgLogin dlg;
        EXPECT_FALSE(FindCtrl(&dlg, CDlgLogin::IDC_PASSWORD)->isEnabled());
        dlg.SelectLevel(2);
        EXPECT_TRUE(FindCtrl(&dlg, CDlgLogin::IDC_PASSWORD)->isEnabled());
        dlg.SetPassword("expert-pw");
        dlg.accept();
        EXPECT_TRUE(dlg.IsWrongPassword());
        EXPECT_EQ(QDialog::Rejected, dlg.result());
        EXPECT_EQ("Falsches Passwort", static_cast<QLabel*>(FindCtrl(&dlg, CDlgLogin::IDC_PASSWORD_LABEL))->text());
        EXPECT_EQ("", static_cast<QLineEdit*>(FindCtrl(&dlg, CDlgLogin::IDC_PASSWORD))->text());
        EXPECT_EQ(0, core.GetUserLevel());
        // The level password opens it, without a user name.
        dlg.SetPassword("konfig");
        dlg.accept();
        EXPECT_EQ(QDialog::Accepted, dlg.result());
        EXPECT_EQ(2, core.GetUserLevel());
        EXPECT_EQ("Xov Konfigurator", core.GetUserCaption());
    }
    {
        CDlgLogin dlg;
        dlg.SelectLevel(3);
        dlg.SetPassword("expert-pw");
        dlg.accept();
        EXPECT_EQ("eva", core.GetUserCaption());
    }
    const size_t broadcasts = core.messages.size();
    {
        // OK on an untouched dialog keeps the user, although the password field is empty.
        CDlgLogin dlg;
        EXPECT_TRUE(FindCtrl(&dlg, CDlgLogin::IDC_PASSWORD)->isEnabled());
        dlg.accept();
        EXPECT_EQ(QDialog::Accepted, dlg.result());
        EXPECT_EQ(3, core.GetUserLevel());
        EXPECT_EQ(broadcasts, core.messages.size());
    }
    {
        // Monitor needs no password: it logs out.
        CDlgLogin dlg;
        dlg.SelectLevel(0);
        dlg.accept();
        EXPECT_EQ(0, core.GetUserLevel());
        EXPECT_EQ("", core.GetUserName());
    }
}

TEST_F(UserDialogs, LoginByLevelName)
{
    core.AddUser("eva", u'E', "expert-pw");
    EXPECT_FALSE(CDlgLogin::LoginByLevelName("expert", "expert-pw"));
    EXPECT_EQ(0, core.GetUserLevel());
    EXPECT_FALSE(CDlgLogin::LoginByLevelName("Expert", "falsch"));
    EXPECT_TRUE(CDlgLogin::LoginByLevelName("Expert", "expert-pw"));
    EXPECT_EQ(3, core.GetUserLevel());
    EXPECT_EQ("eva", core.GetUserName());
}

// Types into a row of the password editor as the user does, cell by cell.
void SetRow(CSparkGrid* grid, int row, const QString& name, const QString& password, const QString& level)
{
    const std::pair<int, QString> cells[] = {{CDlgManagePasswords::COL_NAME, name},
                                             {CDlgManagePasswords::COL_PASSWORD, password},
                                             {CDlgManagePasswords::COL_LEVEL, level}};
    for (const auto& [column, text] : cells)
        grid->Model()->setData(grid->Model()->BodyIndex(row, column), text, Qt::EditRole);
}

TEST_F(UserDialogs, PasswordEditorNamesEveryColumnAndFillsItsFrame)
{
    CDlgManagePasswords dlg;
    dlg.show();
    QCoreApplication::processEvents();
    CSparkGrid* grid = dlg.Grid();
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int sum = 0;
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
        const QString heading = grid->GetItemText(0, c);
        EXPECT_FALSE(heading.isEmpty()) << c;
        const int needed = grid->fontMetrics().horizontalAdvance(heading) + 2 * sGridDefaultCell::kDefaultMargin;
        EXPECT_GE(grid->GetColumnWidth(c), needed) << heading.toStdString();
        sum += grid->GetColumnWidth(c);
    }
    EXPECT_EQ(sum, grid->viewport()->width() - scrollBar);
    dlg.resize(dlg.width() + 100, dlg.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetColumnWidth(CDlgManagePasswords::COL_PASSWORD) + 320, grid->viewport()->width() - scrollBar);
}

TEST_F(UserDialogs, PasswordEditorKeepsSavedPasswordsHidden)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', "alt");
    CDlgManagePasswords dlg;
    CSparkGrid* grid = dlg.Grid();
    ASSERT_EQ(3, grid->GetRowCount());
    EXPECT_EQ(CDlgManagePasswords::PasswordMask(), grid->GetItemText(1, CDlgManagePasswords::COL_PASSWORD));
    EXPECT_EQ("Operator", grid->GetItemText(2, CDlgManagePasswords::COL_LEVEL));
    EXPECT_EQ("", grid->GetItemText(2, CDlgManagePasswords::COL_NAME));
    const QModelIndex cell = grid->Model()->BodyIndex(1, CDlgManagePasswords::COL_PASSWORD);
    std::unique_ptr<QWidget> editor(
        grid->itemDelegateForIndex(cell)->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_TRUE(edit);
    EXPECT_EQ(QLineEdit::Password, edit->echoMode());
    grid->itemDelegateForIndex(cell)->setEditorData(edit, cell);
    EXPECT_EQ("", edit->text());

    // Naming the empty row adds the next one; typed passwords show as the mask only.
    SetRow(grid, 2, "bert", "neu", "Experte");
    ASSERT_EQ(4, grid->GetRowCount());
    EXPECT_EQ(CDlgManagePasswords::PasswordMask(), grid->GetItemText(2, CDlgManagePasswords::COL_PASSWORD));
    // Typing nothing keeps a saved password.
    grid->Model()->setData(grid->Model()->BodyIndex(1, CDlgManagePasswords::COL_PASSWORD), QString(), Qt::EditRole);
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_TRUE(boxes.texts.isEmpty());

    std::vector<sJbPw> list;
    core.ReadPasswords(list);
    ASSERT_EQ(2u, list.size());
    EXPECT_TRUE(VerifyPassword("alt", list[0].passwordHash));
    EXPECT_EQ(3, list[1].level);
    EXPECT_TRUE(core.GetIni()->GetString(PASSWORDS_SECTION, "bert", {}).startsWith(u'E'));
    EXPECT_TRUE(VerifyPassword("neu", list[1].passwordHash));
}

// A user that another program removed while the list was open stays removed: the new
// password given to that user here is not saved, the box names the user, and the list shows
// the users as the settings hold them now; the other changes are saved. The save wrote the
// user back, who then logged in with the new password as an Expert.
TEST_F(UserDialogs, PasswordEditorBringsBackNoUserAnotherProgramRemoved)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("carol", u'E', "carolpw");
    core.AddUser("dave", u'O', "davepw");
    ASSERT_TRUE(core.GetIni()->Flush());
    CDlgManagePasswords dlg;
    CSparkGrid* grid = dlg.Grid();
    ASSERT_EQ(grid->GetItemText(1, CDlgManagePasswords::COL_NAME), "carol");
    {
        // The other program's store reaches the file through a linked folder: Qt shares one
        // store per path within a process.
        const QString folder = core.GetSettingsDir();
        ASSERT_TRUE(QFile::link(folder, folder + "-other"));
        IsolateSettings(folder + "-other");
        CIni other(QFileInfo(core.GetIni()->FileName()).completeBaseName());
        IsolateSettings(folder);
        std::vector<sJbPw> read;
        ReadPasswords(other, read);
        ASSERT_EQ(read.size(), 2u);
        std::vector<sJbPw> list = read;
        std::erase_if(list, [](const sJbPw& user) { return user.userName == "carol"; });
        EXPECT_TRUE(SavePasswords(other, read, list));
        QFile::remove(folder + "-other");
    }
    SetRow(grid, 1, "carol", "carolnew", "Experte");
    SetRow(grid, 2, "dave", "davenew", "Operator");
    dlg.accept();
    EXPECT_NE(QDialog::Accepted, dlg.result());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Ein anderes Quorvalent hat inzwischen entfernt: carol.")) << boxes.texts[0].toStdString();
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetItemText(1, CDlgManagePasswords::COL_NAME), "dave");
    EXPECT_EQ(grid->GetItemText(2, CDlgManagePasswords::COL_NAME), "");
    EXPECT_FALSE(CheckUserPassword(core.GetIni(), "carolnew", USER_LEVEL_EXPERT, nullptr));
    EXPECT_TRUE(CheckUserPassword(core.GetIni(), "davenew", USER_LEVEL_OPERATOR, nullptr));

    // OK on the list as it is now closes it without another word.
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ(boxes.texts.size(), 1);
}

// A list that could not be saved (here the wait for the other program's lock was stopped)
// stays open as the user made it, and the box says that no later save writes it: OK saves it
// again, Cancel drops it. The box said only "not saved", the list closed, and the program's
// next save (its exit) wrote the change without a word.
TEST_F(UserDialogs, APasswordListThatCouldNotBeSavedStaysOpenAndNoLaterSaveWritesIt)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', "annapw");
    ASSERT_TRUE(core.GetIni()->Flush());
    const QString lockPath = SharedFileLockPath(core.GetIni()->FileName());
    const SharedLockWaiter previous = SetSharedLockWaiter([](const QString&, const SharedLockAttempt&, int) {});
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "OK again" : "Cancel");
        boxes.texts.clear();
        auto held = std::make_unique<QLockFile>(lockPath);
        ASSERT_TRUE(held->tryLock(0));
        CDlgManagePasswords dlg;
        CSparkGrid* grid = dlg.Grid();
        SetRow(grid, 2, "bert", "bertpw", "Experte");
        dlg.accept();
        EXPECT_NE(QDialog::Accepted, dlg.result());
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], "Die Datei " + core.GetIni()->FileName()
                                      + " konnte nicht gespeichert werden (ein anderes Quorvalent hält ihre Sperre "
                                      + lockPath + "). Die bisherige Datei bleibt unverändert.\n\nDie Änderungen der "
                                      "Liste sind nicht gespeichert, und keine spätere Speicherung schreibt sie. Die "
                                      "Liste bleibt offen: OK speichert sie erneut, Abbrechen verwirft sie.");
        EXPECT_EQ(grid->GetItemText(2, CDlgManagePasswords::COL_NAME), "bert");
        held->unlock();
        if (retry) {
            dlg.accept();
            EXPECT_EQ(QDialog::Accepted, dlg.result());
            EXPECT_TRUE(CheckUserPassword(core.GetIni(), "bertpw", USER_LEVEL_EXPERT, nullptr));
            std::vector<sJbPw> read;
            core.ReadPasswords(read);
            std::vector<sJbPw> list = read;
            std::erase_if(list, [](const sJbPw& user) { return user.userName == "bert"; });
            ASSERT_TRUE(core.SavePasswords(ExpertPass<EAct::ManagePasswords>(), read, list));
        } else {
            dlg.reject();
            core.GetIni()->WriteString(SETTINGS_SECTION, "Tooltips", "1");
            EXPECT_TRUE(core.GetIni()->Flush());
            EXPECT_FALSE(CheckUserPassword(core.GetIni(), "bertpw", USER_LEVEL_EXPERT, nullptr));
        }
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    SetSharedLockWaiter(previous);
}

TEST_F(UserDialogs, PasswordEditorRefusesARepeatedPassword)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', "alt");
    // The first read stores the hand-written password hashed; a refused save changes nothing.
    std::vector<sJbPw> list;
    core.ReadPasswords(list);
    const QString stored = core.GetIni()->GetString(PASSWORDS_SECTION, "anna", {});
    struct sCase
    {
        QString name1, password1, name2, password2, shown;
    };
    // A saved password, a new one, and a row without a name all count.
    const std::vector<sCase> cases = {{"bert", "alt", "", "", "alt"},
                                      {"bert", "x", "carl", " x ", "x"},
                                      {"", "y", "carl", "y", "y"}};
    for (const sCase& c : cases) {
        boxes.texts.clear();
        CDlgManagePasswords dlg;
        CSparkGrid* grid = dlg.Grid();
        SetRow(grid, 2, c.name1, c.password1, "Operator");
        if (grid->GetRowCount() == 3)
            dlg.AddEmptyRow();
        SetRow(grid, 3, c.name2, c.password2, "Operator");
        dlg.accept();
        EXPECT_EQ(QDialog::Rejected, dlg.result()) << c.shown.toStdString();
        EXPECT_EQ(QStringList{"Passwort doppelt " + c.shown}, boxes.texts);
        EXPECT_EQ(stored, core.GetIni()->GetString(PASSWORDS_SECTION, "anna", {}));
    }
}

TEST_F(UserDialogs, PasswordEditorLevelsFollowTheLanguage)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.SetExecutableDir(QCoreApplication::applicationDirPath());
    core.AddUser("eva", u'E', "e");
    CDlgManagePasswords dlg;
    core.SetLanguage(1);
    CAppEvent changed(WM_APP_LANGUAGE_CHANGED);
    QCoreApplication::sendEvent(&dlg, &changed);
    EXPECT_EQ("Manage passwords", dlg.windowTitle());
    EXPECT_EQ("Expert", dlg.Grid()->GetItemText(1, CDlgManagePasswords::COL_LEVEL));
    dlg.accept();
    core.SetLanguage(0);
    EXPECT_TRUE(core.GetIni()->GetString(PASSWORDS_SECTION, "eva", {}).startsWith(u'E'));
}

TEST_F(UserDialogs, PasswordEditorDeletesAllButTheEmptyRow)
{
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', "a");
    core.AddUser("bert", u'C', "b");
    CDlgManagePasswords dlg;
    CSparkGrid* grid = dlg.Grid();
    ASSERT_EQ(4, grid->GetRowCount());
    bool allow = true;
    dlg.OnGridDeleteRow({1, 2, 3}, &allow);
    EXPECT_FALSE(allow);
    ASSERT_EQ(2, grid->GetRowCount());
    EXPECT_EQ("", grid->GetItemText(1, CDlgManagePasswords::COL_NAME));
    dlg.accept();
    QStringList keys;
    core.GetIni()->GetKeyNames(keys, PASSWORDS_SECTION);
    EXPECT_TRUE(keys.isEmpty());
}

class OptionsDialog : public UserDialogs
{
protected:
    void SetUp() override
    {
        UserDialogs::SetUp();
        ASSERT_TRUE(dir.isValid());
        core.SetExecutableDir(QCoreApplication::applicationDirPath());
        core.SetLanguage(0);
        core.SetUserDataDir(dir.filePath("data"));
        core.SetSiteName("Nord");
        core.messages.clear();
    }

    QTemporaryDir dir;
};

TEST_F(OptionsDialog, UnusableFolderKeepsTheDialogOpen)
{
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& folder : {QString(), dir.filePath("file")}) {
        CDlgUserSettings dlg;
        dlg.Page()->m_folder->setText(folder);
        dlg.Page()->m_dde->setChecked(true);
        dlg.accept();
        EXPECT_EQ(QDialog::Rejected, dlg.result());
        EXPECT_FALSE(core.Settings().enableDdeServer);
        EXPECT_TRUE(core.messages.empty());
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    // A folder that cannot be made is reported and nothing is applied.
    CDlgUserSettings dlg;
    dlg.Page()->m_folder->setText(dir.filePath("file/below"));
    dlg.accept();
    EXPECT_EQ(QDialog::Rejected, dlg.result());
    EXPECT_EQ(1, boxes.texts.size());
    EXPECT_TRUE(core.messages.empty());
    EXPECT_EQ(dir.filePath("data"), core.GetUserDataDir());
}

TEST_F(OptionsDialog, OkAppliesEveryOptionAndBroadcasts)
{
    CDlgUserSettings dlg;
    EXPECT_EQ("Benutzereinstellungen : Benutzeroberfläche", dlg.windowTitle());
    CDlgUsr* page = dlg.Page();
    EXPECT_EQ(8, page->m_startScreen->count());
    EXPECT_EQ(1, page->m_startScreen->currentData().toInt());
    EXPECT_EQ(dir.filePath("data"), page->m_folder->text());
    page->m_folder->setText(dir.filePath("other"));
    page->m_startScreen->setCurrentIndex(6);
    page->m_language->setCurrentIndex(1);
    page->m_csvSeparator->setCurrentIndex(1);
    page->m_alwaysThisSite->setChecked(true);
    page->m_dde->setChecked(true);
    page->m_tooltips->setChecked(true);
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    const sProgramSettings& s = core.Settings();
    EXPECT_EQ(dir.filePath("other"), core.GetUserDataDir());
    EXPECT_EQ(6, s.startScreen);
    EXPECT_EQ(1, core.GetLanguage());
    EXPECT_TRUE(s.csvTrennzeichen);
    EXPECT_TRUE(s.enableDdeServer);
    EXPECT_TRUE(s.tooltips);
    EXPECT_EQ("Nord", s.defaultSite);
    EXPECT_EQ((std::vector<unsigned>{WM_APP_LANGUAGE_CHANGED, WM_APP_OPTIONS_CHANGED}), core.messages);

    CDlgUserSettings again;
    EXPECT_EQ("User settings : User interface", again.windowTitle());
    EXPECT_TRUE(again.Page()->m_alwaysThisSite->isChecked());
    again.Page()->m_alwaysThisSite->setChecked(false);
    again.accept();
    EXPECT_EQ("", core.Settings().defaultSite);
    core.SetLanguage(0);
}

// Dialogs of two windows change the program's one set of options: each OK applies only the
// options its user changed, so the second never sets back what the first changed (the folder
// included); a dialog whose user changed nothing changes nothing and tells no window.
TEST_F(OptionsDialog, OkAppliesOnlyTheOptionsItsUserChanged)
{
    const bool tooltips = core.Settings().tooltips;
    const bool columns = core.Settings().modbusColumn;
    CDlgUserSettings first;
    CDlgUserSettings second;
    CDlgUserSettings untouched;
    first.Page()->m_tooltips->setChecked(!tooltips);
    first.Page()->m_folder->setText(dir.filePath("other"));
    first.Page()->m_csvSeparator->setCurrentIndex(1);
    first.accept();
    ASSERT_EQ(QDialog::Accepted, first.result());
    ASSERT_EQ(dir.filePath("other"), core.GetUserDataDir());

    core.messages.clear();
    second.Page()->m_language->setCurrentIndex(1);
    second.Page()->m_modbusColumn->setChecked(!columns);
    second.accept();
    EXPECT_EQ(QDialog::Accepted, second.result());
    const sProgramSettings& s = core.Settings();
    EXPECT_EQ(1, core.GetLanguage());
    EXPECT_EQ(!columns, s.modbusColumn);
    EXPECT_EQ(!tooltips, s.tooltips);
    EXPECT_TRUE(s.csvTrennzeichen);
    EXPECT_EQ(dir.filePath("other"), core.GetUserDataDir());
    EXPECT_EQ(dir.filePath("other"), s.userDataDir);
    EXPECT_EQ((std::vector<unsigned>{WM_APP_LANGUAGE_CHANGED, WM_APP_OPTIONS_CHANGED}), core.messages);

    core.messages.clear();
    untouched.accept();
    EXPECT_EQ(QDialog::Accepted, untouched.result());
    EXPECT_EQ(1, core.GetLanguage());
    EXPECT_EQ(!tooltips, s.tooltips);
    EXPECT_EQ(!columns, s.modbusColumn);
    EXPECT_TRUE(s.csvTrennzeichen);
    EXPECT_EQ(dir.filePath("other"), core.GetUserDataDir());
    EXPECT_TRUE(core.messages.empty());
    EXPECT_TRUE(boxes.texts.isEmpty());
    core.SetLanguage(0);
}

// "Always use this site" shows and changes only this program's own site as the default: a
// default of another site, or any default in a program on a command-line meter (which has no
// site and shows the box greyed), survives an OK that changed another option.
TEST_F(OptionsDialog, AlwaysThisSiteChangesOnlyThisProgramsOwnSite)
{
    struct sCase
    {
        const char* why;
        QString stored;
        bool commandLine;
        std::optional<bool> tick; // what the user does to the box; none: leaves it
        bool shown, enabled;
        QString after;
    };
    const sCase cases[] = {
        {"another site's default, the box left", "Sued", false, std::nullopt, false, true, "Sued"},
        {"another site's default, the box ticked", "Sued", false, true, false, true, "Nord"},
        {"this site's default, the box left", "Nord", false, std::nullopt, true, true, "Nord"},
        {"this site's default, the box cleared", "Nord", false, false, true, true, ""},
        {"no default, the box ticked", "", false, true, false, true, "Nord"},
        {"a command-line meter keeps the default", "Sued", true, std::nullopt, false, false, "Sued"},
        {"a command-line meter named like the default site keeps it", "Nord", true, std::nullopt, false, false,
         "Nord"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        core.Settings().defaultSite = c.stored;
        core.commandLineMeter = c.commandLine;
        CDlgUserSettings dlg;
        EXPECT_EQ(dlg.Page()->m_alwaysThisSite->isChecked(), c.shown);
        EXPECT_EQ(dlg.Page()->m_alwaysThisSite->isEnabled(), c.enabled);
        dlg.Page()->m_tooltips->setChecked(!core.Settings().tooltips);
        if (c.tick)
            dlg.Page()->m_alwaysThisSite->setChecked(*c.tick);
        dlg.accept();
        ASSERT_EQ(QDialog::Accepted, dlg.result());
        EXPECT_EQ(core.Settings().defaultSite, c.after);
    }
    core.commandLineMeter = false;
}

// Each language's name is written as that language writes it at the start of a list item,
// whichever language the program speaks.
TEST_F(OptionsDialog, LanguageListNamesEachLanguageAsItWritesItself)
{
    const QStringList names = {"Deutsch", "English", QString::fromUtf8("Русский"), "Polski", QString::fromUtf8("Español")};
    for (int language = 0; language < static_cast<int>(names.size()); ++language) {
        core.SetLanguage(language);
        CDlgUserSettings dlg;
        QStringList shown;
        for (int i = 0; i < dlg.Page()->m_language->count(); ++i)
            shown << dlg.Page()->m_language->itemText(i);
        EXPECT_EQ(shown, names) << language;
    }
    core.SetLanguage(0);
}

TEST_F(OptionsDialog, LowResolutionNoticeOnlyWhenTheOptionChanged)
{
    const QString restart = "Changes will only take effect after restarting the application.";
    // A folder that cannot be made refuses the whole OK: no notice, the option unchanged.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        CDlgUserSettings dlg;
        dlg.Page()->m_folder->setText(dir.filePath("file/sub"));
        dlg.Page()->m_lowResolution->setChecked(true);
        dlg.accept();
        EXPECT_EQ(QDialog::Rejected, dlg.result());
    }
    EXPECT_EQ(1, boxes.texts.size());
    EXPECT_FALSE(boxes.texts.contains(restart));
    EXPECT_FALSE(core.Settings().useLowResolutionGfx);
    boxes.texts.clear();
    {
        CDlgUserSettings dlg;
        dlg.Page()->m_lowResolution->setChecked(true);
        dlg.accept();
    }
    EXPECT_EQ(QStringList{restart}, boxes.texts);
    EXPECT_TRUE(core.Settings().useLowResolutionGfx);
    boxes.texts.clear();
    {
        CDlgUserSettings dlg;
        dlg.accept();
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
    {
        CDlgUserSettings dlg;
        dlg.Page()->m_lowResolution->setChecked(false);
        dlg.accept();
    }
    EXPECT_EQ(QStringList{restart}, boxes.texts);

    // The next start reads the stored option before the window system starts.
    core.Settings().useLowResolutionGfx = true;
    core.SaveSettings();
    EXPECT_TRUE(ReadLowResolutionOption(*core.GetIni()));
}

TEST(AboutDialog, ShowsTheProgramFileDigest)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("program"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    CDlgAbout about(nullptr, file.fileName());
    EXPECT_EQ("MD5: 900150983cd24fb0d6963f7d28e17f72", about.Md5Edit()->text());
    EXPECT_EQ(QPoint(119, 107), about.Md5Edit()->pos());
    EXPECT_EQ("Über Quorvalent", about.windowTitle());
    EXPECT_FALSE(GetPngSize(IDP_ABOUT).isEmpty());
    EXPECT_EQ(GetPngSize(IDP_ABOUT), about.size());
    CDlgAbout missing(nullptr, dir.filePath("none"));
    EXPECT_EQ("", missing.Md5Edit()->text());

    // The digest's line starts where the version line above it starts: its first drawn
    // pixel is the first one that differs from the dialog without it.
    about.show();
    QCoreApplication::processEvents();
    const QImage with = about.grab().toImage();
    about.Md5Edit()->setText(QString());
    const QImage without = about.grab().toImage();
    int left = with.width();
    for (int y = 107; y < 127; ++y)
        for (int x = 100; x < 200; ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                left = std::min(left, x);
    EXPECT_NEAR(left, GetVersionTextRect().left(), 1);
}

TEST(SplashScreen, EndsOnItsTimerOrOnInput)
{
    {
        CDlgSplashScreen splash;
        EXPECT_EQ(CDlgSplashScreen::SHOW_MS, splash.Timer().interval());
        splash.show();
        EXPECT_TRUE(splash.Timer().isActive());
        QMetaObject::invokeMethod(&splash.Timer(), "timeout", Qt::DirectConnection);
        EXPECT_EQ(QDialog::Rejected, splash.result());
        EXPECT_FALSE(splash.isVisible());
    }
    CDlgSplashScreen splash;
    splash.show();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&splash, &click);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer().isActive());
}

} // namespace
