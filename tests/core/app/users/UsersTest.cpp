#include "core/app/users/UserLevels.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/Md5.h"
#include "support/OtherProgramUsers.h"
#include "support/UsersTestCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/QtPrinters.h"
#include "support/ExpertPass.h"

namespace {

QString Md5Of(const QByteArray& bytes)
{
    return CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest();
}

TEST(PasswordHash, SaltedAndVerifiable)
{
    SetPasswordHashIterations(8);
    const QString a = HashPassword("geheim"), b = HashPassword("geheim");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("geheim"));
    EXPECT_TRUE(VerifyPassword("geheim", a));
    EXPECT_TRUE(VerifyPassword("geheim", b));
    EXPECT_FALSE(VerifyPassword("Geheim", a));
    for (const QString bad : {"", "geheim", "pbkdf2-sha256$0$AAAA$AAAA", "pbkdf2-sha256$8$$x", "md5$1$a$b"})
        EXPECT_FALSE(VerifyPassword("geheim", bad)) << bad.toStdString();
}

TEST(Passwords, ReadsWellFormedValuesAndStoresHashes)
{
    CUsersTestCore core;
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', " mit Blanks ");
    core.AddUser("bert", u'E', "x");
    core.GetIni()->WriteString(PASSWORDS_SECTION, "klein", "ologin");
    core.GetIni()->WriteString(PASSWORDS_SECTION, "allein", "C");
    core.GetIni()->WriteString(PASSWORDS_SECTION, "fremd", "Xabc");
    std::vector<sJbPw> list;
    core.ReadPasswords(list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("anna", list[0].userName);
    EXPECT_EQ(1, list[0].level);
    EXPECT_TRUE(VerifyPassword(" mit Blanks ", list[0].passwordHash));
    EXPECT_EQ(3, list[1].level);

    const std::vector<sJbPw> read = list;
    list.push_back({"anna", HashPassword("neu"), 2});
    list.push_back({"level0", HashPassword("z"), 0});
    core.SavePasswords(ExpertPass<EAct::ManagePasswords>(), read, list);
    QStringList keys;
    core.GetIni()->GetKeyNames(keys, PASSWORDS_SECTION);
    keys.sort();
    EXPECT_EQ(QStringList({"anna", "bert"}), keys);
    const QString anna = core.GetIni()->GetString(PASSWORDS_SECTION, "anna", {});
    EXPECT_TRUE(anna.startsWith(u'C'));
    EXPECT_TRUE(VerifyPassword("neu", anna.mid(1)));
    // The hand-written plain password is stored hashed from now on.
    const QString bert = core.GetIni()->GetString(PASSWORDS_SECTION, "bert", {});
    EXPECT_TRUE(bert.startsWith(u'E'));
    EXPECT_TRUE(IsPasswordHash(bert.mid(1)));
    EXPECT_TRUE(VerifyPassword("x", bert.mid(1)));
}

// OK in the password list without a change leaves the file as it is; a change writes it.
TEST(Passwords, AnUnchangedListIsNotWrittenAgain)
{
    CUsersTestCore core;
    core.SetUser(USER_LEVEL_EXPERT, {}); // the password list is the Expert's
    core.AddUser("anna", u'O', "a");
    core.AddUser("bert", u'E', "b");
    std::vector<sJbPw> list;
    core.ReadPasswords(list);
    ASSERT_TRUE(core.GetIni()->Flush());
    const auto inode = [&core] {
        struct stat file{};
        return stat(QFile::encodeName(core.GetIni()->FileName()).constData(), &file) == 0 ? file.st_ino : 0;
    };
    const ino_t written = inode();
    ASSERT_NE(written, 0u);
    const std::vector<sJbPw> read = list;
    core.SavePasswords(ExpertPass<EAct::ManagePasswords>(), read, list);
    EXPECT_EQ(inode(), written);
    list[1].level = USER_LEVEL_CONFIGURATOR;
    core.SavePasswords(ExpertPass<EAct::ManagePasswords>(), read, list);
    EXPECT_NE(inode(), written);
    EXPECT_TRUE(core.GetIni()->GetString(PASSWORDS_SECTION, "bert", {}).startsWith(u'C'));
}

// Two programs on one account share the password list. Each reads and writes its own store of
// the one file; the other program's store reaches it through a linked folder, since Qt shares
// one store per path within a process.
class TwoProgramsPasswords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_core.GetSettingsDir();
        ASSERT_TRUE(QFile::link(m_folder, m_folder + "-other"));
        IsolateSettings(m_folder + "-other");
        m_other = std::make_unique<CIni>(m_core.GetIni()->FileName().section(u'/', -1).chopped(5));
        IsolateSettings(m_folder);
    }

    static std::vector<sJbPw> Read(CIni& ini)
    {
        std::vector<sJbPw> list;
        ReadPasswords(ini, list);
        return list;
    }
    static void Remove(std::vector<sJbPw>& list, const QString& name)
    {
        std::erase_if(list, [&name](const sJbPw& entry) { return entry.userName == name; });
    }
    // Whether the password opens the level as the file holds the list now.
    bool LogsIn(const QString& password, int level) const
    {
        CIni fresh(m_core.GetIni()->FileName().section(u'/', -1).chopped(5));
        return CheckUserPassword(&fresh, password, level, nullptr);
    }
    QStringList Users() const
    {
        CIni fresh(m_core.GetIni()->FileName().section(u'/', -1).chopped(5));
        QStringList names;
        fresh.GetKeyNames(names, PASSWORDS_SECTION);
        names.sort();
        return names;
    }

    CUsersTestCore m_core;
    QString m_folder;
    std::unique_ptr<CIni> m_other;
};

// A user added, removed or given a new password in one program stays so: the other program's
// save writes only the users it changed. Its list did not show the change, since it was read
// before; its save wrote the whole list and so deleted the new user, brought back the
// removed one with the old password, and put the old password back.
TEST_F(TwoProgramsPasswords, EachSaveWritesOnlyTheUsersItChanged)
{
    CIni& mine = *m_core.GetIni();
    mine.WriteString(PASSWORDS_SECTION, "carol", "Ecarolpw");
    mine.WriteString(PASSWORDS_SECTION, "dave", "Odavepw");
    ASSERT_TRUE(mine.Flush());
    std::vector<sJbPw> myList = Read(mine);
    std::vector<sJbPw> otherList = Read(*m_other);

    // A adds alice; B, whose list has no alice, adds bob.
    std::vector<sJbPw> myRead = myList;
    std::vector<sJbPw> otherRead = otherList;
    myList.push_back({"alice", HashPassword("alicepw"), USER_LEVEL_EXPERT});
    ASSERT_TRUE(SavePasswords(mine, myRead, myList));
    myRead = myList;
    otherList.push_back({"bob", HashPassword("bobpw"), USER_LEVEL_OPERATOR});
    ASSERT_TRUE(SavePasswords(*m_other, otherRead, otherList));
    otherRead = otherList;
    EXPECT_EQ(Users(), (QStringList{"alice", "bob", "carol", "dave"}));

    // B removes carol, an Expert; A, whose list still shows her, gives dave a new password.
    Remove(otherList, "carol");
    ASSERT_TRUE(SavePasswords(*m_other, otherRead, otherList));
    otherRead = otherList;
    for (sJbPw& entry : myList) {
        if (entry.userName == "dave")
            entry.passwordHash = HashPassword("newdave");
    }
    ASSERT_TRUE(SavePasswords(mine, myRead, myList));
    EXPECT_EQ(Users(), (QStringList{"alice", "bob", "dave"}));
    EXPECT_FALSE(LogsIn("carolpw", USER_LEVEL_EXPERT));

    // B, whose list still has dave's old password, saves another change: dave keeps the new one.
    otherList.push_back({"erin", HashPassword("erinpw"), USER_LEVEL_OPERATOR});
    ASSERT_TRUE(SavePasswords(*m_other, otherRead, otherList));
    EXPECT_TRUE(LogsIn("newdave", USER_LEVEL_OPERATOR));
    EXPECT_FALSE(LogsIn("davepw", USER_LEVEL_OPERATOR));
    EXPECT_EQ(Users(), (QStringList{"alice", "bob", "dave", "erin"}));
}

// A user removed in one program no longer logs in at the other, which read the list before.
TEST_F(TwoProgramsPasswords, AUserRemovedInTheOtherProgramNoLongerLogsIn)
{
    CIni& mine = *m_core.GetIni();
    mine.WriteString(PASSWORDS_SECTION, "carol", "Ecarolpw");
    ASSERT_TRUE(mine.Flush());
    m_other->Reload();
    ASSERT_TRUE(CheckUserPassword(m_other.get(), "carolpw", USER_LEVEL_EXPERT, nullptr));
    const std::vector<sJbPw> myRead = Read(mine);
    std::vector<sJbPw> myList = myRead;
    Remove(myList, "carol");
    ASSERT_TRUE(SavePasswords(mine, myRead, myList));
    EXPECT_FALSE(CheckUserPassword(m_other.get(), "carolpw", USER_LEVEL_EXPERT, nullptr));
}

// A user removed in one program stays removed, whatever the other program's list, read
// before, then does to that user: a new password, another level, another name with the old
// password. That change is not saved, the save names the user, and the program's other
// changes are saved. Each such save wrote the user back, who then logged in with the new
// password (or the old one under the new name) as an Expert.
TEST_F(TwoProgramsPasswords, AUserRemovedInOneProgramStaysRemovedWhateverTheOthersListDoes)
{
    const struct
    {
        const char* what;
        std::function<void(sJbPw&)> change; // to carol in the other program's list
        const char* password;               // the password that then must not open Expert
        QStringList removed;                // the users the save names
    } cases[] = {
        {"a new password", [](sJbPw& carol) { carol.passwordHash = HashPassword("carolnew"); }, "carolnew",
         {"carol"}},
        {"another level", [](sJbPw& carol) { carol.level = USER_LEVEL_CONFIGURATOR; }, "carolpw", {"carol"}},
        {"another name", [](sJbPw& carol) { carol.userName = "caroline"; }, "carolpw", {"carol"}},
        {"no change", [](sJbPw&) {}, "carolpw", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIni& mine = *m_core.GetIni();
        mine.WriteString(PASSWORDS_SECTION, "carol", "Ecarolpw");
        mine.WriteString(PASSWORDS_SECTION, "dave", "Odavepw");
        ASSERT_TRUE(mine.Flush());
        const std::vector<sJbPw> myRead = Read(mine);
        const std::vector<sJbPw> otherRead = Read(*m_other);
        ASSERT_EQ(otherRead.size(), 2u);

        std::vector<sJbPw> myList = myRead;
        Remove(myList, "carol");
        ASSERT_TRUE(SavePasswords(mine, myRead, myList));

        std::vector<sJbPw> otherList = otherRead;
        for (sJbPw& entry : otherList) {
            if (entry.userName == "carol")
                c.change(entry);
            else
                entry.passwordHash = HashPassword("newdave");
        }
        QList<sLeftOutChange> leftOut;
        QString error;
        EXPECT_TRUE(SavePasswords(*m_other, otherRead, otherList, &leftOut, &error)) << error.toStdString();
        QStringList removed;
        for (const sLeftOutChange& change : leftOut) {
            EXPECT_EQ(change.meanwhile, EMeanwhile::Removed) << change.entry.toStdString();
            removed << change.entry;
        }
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(Users(), QStringList{"dave"});
        EXPECT_FALSE(LogsIn(c.password, USER_LEVEL_EXPERT));
        EXPECT_FALSE(LogsIn(c.password, USER_LEVEL_CONFIGURATOR));
        EXPECT_TRUE(LogsIn("newdave", USER_LEVEL_OPERATOR));

        // The next save of the other program's list, read anew, names no one.
        const std::vector<sJbPw> again = Read(*m_other);
        ASSERT_TRUE(SavePasswords(*m_other, again, again, &leftOut));
        EXPECT_TRUE(leftOut.isEmpty());
        const std::vector<sJbPw> left = Read(mine);
        ASSERT_TRUE(SavePasswords(mine, left, {}));
    }
}

// A change to a user carries the password and level it was made on: where another program
// gave the user a new password meanwhile, a list opened before that changes the user's level
// or renames the user saves nothing of that change, names the user, and the replaced password
// opens no level under either name. The level change wrote the old password back (one level
// higher), the rename wrote it under the new name.
TEST_F(TwoProgramsPasswords, AStaleListsLevelChangeOrRenameNeverBringsBackAReplacedPassword)
{
    const struct
    {
        const char* what;
        std::function<void(sJbPw&)> change; // to erin in the other program's stale list
    } cases[] = {
        {"a level", [](sJbPw& erin) { erin.level = USER_LEVEL_EXPERT; }},
        {"a name", [](sJbPw& erin) { erin.userName = "erin2"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CIni& mine = *m_core.GetIni();
        mine.WriteString(PASSWORDS_SECTION, "erin", 'C' + HashPassword("erinpw"));
        ASSERT_TRUE(mine.Flush());
        const std::vector<sJbPw> otherRead = Read(*m_other);
        const std::vector<sJbPw> myRead = Read(mine);
        std::vector<sJbPw> myList = myRead;
        myList[0].passwordHash = HashPassword("erinnew");
        ASSERT_TRUE(SavePasswords(mine, myRead, myList));

        std::vector<sJbPw> otherList = otherRead;
        c.change(otherList[0]);
        QList<sLeftOutChange> leftOut;
        QString error;
        EXPECT_TRUE(SavePasswords(*m_other, otherRead, otherList, &leftOut, &error)) << error.toStdString();
        EXPECT_EQ(leftOut, (QList<sLeftOutChange>{{"erin", EMeanwhile::Changed}}));
        EXPECT_EQ(Users(), QStringList{"erin"});
        EXPECT_TRUE(LogsIn("erinnew", USER_LEVEL_CONFIGURATOR));
        for (const int level : {USER_LEVEL_CONFIGURATOR, USER_LEVEL_EXPERT})
            EXPECT_FALSE(LogsIn("erinpw", level)) << level;
        EXPECT_FALSE(LogsIn("erinnew", USER_LEVEL_EXPERT));
        ASSERT_TRUE(SavePasswords(mine, Read(mine), {}));
    }
}

// A user that the other program added, and this one then removes or renames in its list (its
// last own write of the settings was before the other's save), goes at once: the save is made,
// the user no longer logs in under the old name, the renamed one logs in under the new name,
// and the program's next save changes nothing more. Qt's memory of the file, which had never
// seen the user, kept the user on the disk: the save failed with "Input/output error", the
// list no longer showed the user, and the program's exit then removed the user without a word.
TEST_F(TwoProgramsPasswords, AUserTheOtherProgramAddedIsRemovedOrRenamedAtOnce)
{
    // An option keeps the file from ever being empty, which the next store would take for a
    // file cut short.
    m_core.GetIni()->WriteString(SETTINGS_SECTION, "Tooltips", "1");
    ASSERT_TRUE(m_core.GetIni()->Flush());
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "renamed" : "removed");
        // This program's store as it was before the other program's save, with no write since.
        const QString link = m_folder + (rename ? "-renamer" : "-remover");
        ASSERT_TRUE(QFile::link(m_folder, link));
        IsolateSettings(link);
        CIni stale(m_core.GetIni()->FileName().section(u'/', -1).chopped(5));
        IsolateSettings(m_folder);
        EXPECT_EQ(stale.GetString(PASSWORDS_SECTION, "frank", "none"), "none");

        CIni& adder = *m_core.GetIni();
        const std::vector<sJbPw> addersRead = Read(adder);
        std::vector<sJbPw> added = addersRead;
        added.push_back({"frank", HashPassword("frankpw"), USER_LEVEL_EXPERT});
        ASSERT_TRUE(SavePasswords(adder, addersRead, added));

        const std::vector<sJbPw> read = Read(stale);
        ASSERT_EQ(read.size(), 1u);
        std::vector<sJbPw> list = read;
        if (rename)
            list[0].userName = "fred";
        else
            list.clear();
        QList<sLeftOutChange> leftOut;
        QString error;
        EXPECT_TRUE(SavePasswords(stale, read, list, &leftOut, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(leftOut.isEmpty());
        EXPECT_EQ(Users(), rename ? QStringList{"fred"} : QStringList{});
        EXPECT_EQ(LogsIn("frankpw", USER_LEVEL_EXPERT), rename);
        EXPECT_EQ(Read(stale).size(), rename ? 1u : 0u);
        EXPECT_TRUE(stale.Flush());
        EXPECT_EQ(Users(), rename ? QStringList{"fred"} : QStringList{});
        ASSERT_TRUE(SavePasswords(adder, Read(adder), {}));
    }
}

// A list that could not be saved (the other program held the lock and the wait for it was
// stopped) is not written by the program's next save either, as its exit: the box said
// "not saved". The exit wrote it without a word.
TEST_F(TwoProgramsPasswords, AListThatCouldNotBeSavedIsNotWrittenByALaterSave)
{
    CIni& mine = *m_core.GetIni();
    const std::vector<sJbPw> read = Read(mine);
    std::vector<sJbPw> list = read;
    list.push_back({"gina", HashPassword("ginapw"), USER_LEVEL_EXPERT});
    const SharedLockWaiter previous = SetSharedLockWaiter([](const QString&, const SharedLockAttempt&, int) {});
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mine.FileName()).path()));
    auto held = std::make_unique<QLockFile>(SharedFileLockPath(mine.FileName()));
    ASSERT_TRUE(held->tryLock(0));
    QString error;
    EXPECT_FALSE(SavePasswords(mine, read, list, nullptr, &error));
    EXPECT_EQ(error, "ein anderes Quorvalent hält ihre Sperre " + SharedFileLockPath(mine.FileName()));
    held->unlock();
    SetSharedLockWaiter(previous);
    mine.WriteString(SETTINGS_SECTION, "Tooltips", "1");
    EXPECT_TRUE(mine.Flush());
    EXPECT_EQ(Users(), QStringList{});
    EXPECT_FALSE(LogsIn("ginapw", USER_LEVEL_EXPERT));
}

// A password written by hand is hashed by the first program that reads it, only where the file
// still holds it: a program that read the plain password before another changed it does not
// hash its old copy over the new password when it opens the list.
TEST_F(TwoProgramsPasswords, APasswordWrittenByHandIsNotHashedOverANewOne)
{
    CIni& mine = *m_core.GetIni();
    mine.WriteString(PASSWORDS_SECTION, "zed", "Ezedpw");
    ASSERT_TRUE(mine.Flush());
    m_other->Reload();
    EXPECT_EQ(m_other->GetString(PASSWORDS_SECTION, "zed", {}), "Ezedpw");
    const std::vector<sJbPw> myRead = Read(mine);
    std::vector<sJbPw> myList = myRead;
    ASSERT_EQ(myList.size(), 1u);
    myList[0].passwordHash = HashPassword("newpw");
    ASSERT_TRUE(SavePasswords(mine, myRead, myList));
    // The other program's list opens (and is cancelled).
    Read(*m_other);
    EXPECT_TRUE(LogsIn("newpw", USER_LEVEL_EXPERT));
    EXPECT_FALSE(LogsIn("zedpw", USER_LEVEL_EXPERT));
}

// The level a user logged in here has at an act is the level the list gives her then: one the
// other program removed, lowered or gave a new password, or whose level password it changed,
// has lost the level at the next act, which says so; the program falls back to what she still
// has, writes the logout and login into the history and tells the windows once the act is
// over. The level used to be the one set at the login, whatever the list held afterwards.
TEST_F(TwoProgramsPasswords, AUserLosesAtTheActTheLevelTheOtherProgramTookFromHer)
{
    m_core.GetIni()->WriteString(SETTINGS_SECTION, LEVEL3_DIGEST_KEY, Md5Of("expert-level"));
    ASSERT_TRUE(m_core.GetIni()->Flush());
    const struct
    {
        const char* name;
        const char* login;                        // eva's password or the Expert level password
        std::function<void(COtherProgramUsers&)> other; // what the other program does meanwhile
        int level;                                // the level at the act
        QString told;                             // what the act says of it
        QString operatorAfter;                    // the history's operator of the login line, if any
    } cases[] = {
        {"nothing changed", "eva-pw", [](COtherProgramUsers&) {}, USER_LEVEL_EXPERT, {}, {}},
        {"a user added", "eva-pw", [](COtherProgramUsers& p) { p.Add("mallory", USER_LEVEL_EXPERT, "m-pw"); },
         USER_LEVEL_EXPERT, {}, {}},
        {"raised is not more than logged in", "op-pw", [](COtherProgramUsers& p) { p.SetLevel("otto", USER_LEVEL_EXPERT); },
         USER_LEVEL_OPERATOR, {}, {}},
        {"removed", "eva-pw", [](COtherProgramUsers& p) { p.Remove("eva"); }, USER_LEVEL_MONITOR,
         "Der Benutzer eva steht nicht mehr in der Benutzerliste; angemeldet ist jetzt Monitor.", {}},
        {"renamed", "eva-pw", [](COtherProgramUsers& p) { p.Rename("eva", "eve"); }, USER_LEVEL_MONITOR,
         "Der Benutzer eva steht nicht mehr in der Benutzerliste; angemeldet ist jetzt Monitor.", {}},
        {"lowered", "eva-pw", [](COtherProgramUsers& p) { p.SetLevel("eva", USER_LEVEL_CONFIGURATOR); },
         USER_LEVEL_CONFIGURATOR,
         "Der Benutzer eva hat in der Benutzerliste jetzt die Benutzerstufe Konfigurator; angemeldet ist jetzt "
         "Konfigurator.",
         "eva"},
        {"given a new password", "eva-pw", [](COtherProgramUsers& p) { p.SetPassword("eva", "eva-new"); },
         USER_LEVEL_MONITOR, "Der Benutzer eva hat in der Benutzerliste ein neues Passwort; angemeldet ist jetzt Monitor.",
         {}},
        {"the level password changed", "expert-level",
         [](COtherProgramUsers& p) { p.SetLevelPassword(USER_LEVEL_EXPERT, "other-level"); }, USER_LEVEL_MONITOR,
         "Das Passwort der Benutzerstufe Experte wurde geändert; angemeldet ist jetzt Monitor.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COtherProgramUsers programs(*m_other);
        ResetUsers(*m_core.GetIni(), {{"eva", u'E', "eva-pw"}, {"otto", u'O', "op-pw"}});
        const int loginLevel = QString(c.login) == "op-pw" ? USER_LEVEL_OPERATOR : USER_LEVEL_EXPERT;
        QString user, credential;
        ASSERT_TRUE(CheckUserPassword(m_core.GetIni(), c.login, loginLevel, &user, &credential));
        m_core.SetUser(loginLevel, user, &credential);
        m_core.ClearHistory();
        m_core.messages.clear();
        c.other(programs);
        QString told;
        EXPECT_EQ(m_core.UserLevelNow(&told), c.level);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(m_core.GetUserLevel(), c.level);
        // The history records the fall, the windows hear it once the act is over, and the
        // next act finds the level it fell to.
        if (c.level < loginLevel) {
            const QString before = user.isEmpty() ? QStringLiteral("Xov Experte") : user;
            QStringList expected = {"|" + before + "|ausgeloggt"};
            if (c.level > USER_LEVEL_MONITOR)
                expected << "|" + c.operatorAfter + "|eingeloggt als " + UserLevelName(c.level);
            EXPECT_EQ(m_core.History(), expected);
            EXPECT_TRUE(m_core.messages.empty());
            QCoreApplication::processEvents();
            EXPECT_EQ(m_core.messages, std::vector<unsigned>{WM_APP_USER_LEVEL_CHANGED});
        } else {
            EXPECT_EQ(m_core.History(), QStringList());
        }
        told.clear();
        EXPECT_EQ(m_core.UserLevelNow(&told), c.level);
        EXPECT_EQ(told, QString());
        // The table's one function asks the same and says both.
        QString why;
        EXPECT_EQ(MayAct<EAct::ManagePasswords>(&why).has_value(), c.level >= USER_LEVEL_EXPERT);
        if (c.level < USER_LEVEL_EXPERT) {
            EXPECT_EQ(why, Sprintf(u"Das braucht die Benutzerstufe Experte, angemeldet ist %s. Nichts wurde geändert.",
                                   UserLevelName(c.level)));
        }
        m_core.SetUser(USER_LEVEL_MONITOR, {});
    }
}

// A user who gives herself a new password in this program's list keeps her level; one whom
// another program gave a new password first has lost it, and her list is not saved.
TEST_F(TwoProgramsPasswords, AUserWhoChangesHerOwnPasswordHereKeepsHerLevel)
{
    for (const bool otherFirst : {false, true}) {
        SCOPED_TRACE(otherFirst);
        ResetUsers(*m_core.GetIni(), {{"eva", u'E', "eva-pw"}});
        QString user, credential;
        ASSERT_TRUE(CheckUserPassword(m_core.GetIni(), "eva-pw", USER_LEVEL_EXPERT, &user, &credential));
        m_core.SetUser(USER_LEVEL_EXPERT, user, &credential);
        std::vector<sJbPw> read;
        m_core.ReadPasswords(read);
        if (otherFirst)
            COtherProgramUsers(*m_other).SetPassword("eva", "other-pw");
        std::vector<sJbPw> list = read;
        list[0].passwordHash = HashPassword("eva-new");
        std::optional<CActPass<EAct::ManagePasswords>> pass = MayAct<EAct::ManagePasswords>();
        EXPECT_EQ(pass && m_core.SavePasswords(std::move(*pass), read, list), !otherFirst);
        EXPECT_EQ(m_core.UserLevelNow(nullptr), otherFirst ? USER_LEVEL_MONITOR : USER_LEVEL_EXPERT);
        m_core.SetUser(USER_LEVEL_MONITOR, {});
    }
}

// A level password the other program changed no longer opens the level here, although this
// program read the settings before.
TEST_F(TwoProgramsPasswords, ALevelPasswordTheOtherProgramChangedNoLongerLogsIn)
{
    m_core.GetIni()->WriteString(SETTINGS_SECTION, LEVEL2_DIGEST_KEY, Md5Of("old-level"));
    ASSERT_TRUE(m_core.GetIni()->Flush());
    ASSERT_TRUE(CheckUserPassword(m_core.GetIni(), "old-level", USER_LEVEL_CONFIGURATOR, nullptr));
    m_other->Reload();
    m_other->WriteString(SETTINGS_SECTION, LEVEL2_DIGEST_KEY, Md5Of("new-level"));
    ASSERT_TRUE(m_other->Flush());
    EXPECT_FALSE(CheckUserPassword(m_core.GetIni(), "old-level", USER_LEVEL_CONFIGURATOR, nullptr));
    EXPECT_TRUE(CheckUserPassword(m_core.GetIni(), "new-level", USER_LEVEL_CONFIGURATOR, nullptr));
}

TEST(UserLevels, CheckPasswordByLevelPasswordThenList)
{
    CUsersTestCore core;
    core.GetIni()->WriteString(SETTINGS_SECTION, LEVEL2_DIGEST_KEY, Md5Of("konfig"));
    core.AddUser("eva", u'E', "expert-pw");
    core.AddUser("otto", u'O', "op-pw");
    CIni* ini = core.GetIni();
    QString user = "x";
    EXPECT_TRUE(CheckUserPassword(ini, "konfig", 2, &user));
    EXPECT_EQ("", user);
    EXPECT_FALSE(CheckUserPassword(ini, "konfig", 3, &user));
    EXPECT_TRUE(CheckUserPassword(ini, "expert-pw", 3, &user));
    EXPECT_EQ("eva", user);
    // A level-3 entry does not open level 2, and level 0 has no password.
    EXPECT_FALSE(CheckUserPassword(ini, "expert-pw", 2, nullptr));
    EXPECT_FALSE(CheckUserPassword(ini, "", 0, nullptr));
    EXPECT_TRUE(CheckUserPassword(ini, "op-pw", 1, nullptr));
    // The first check stored the hand-written passwords hashed: later logins only verify.
    for (const QString name : {"eva", "otto"}) {
        const QString stored = ini->GetString(PASSWORDS_SECTION, name, {});
        EXPECT_TRUE(IsPasswordHash(stored.mid(1))) << stored.toStdString();
    }
    EXPECT_TRUE(ini->GetString(PASSWORDS_SECTION, "eva", {}).startsWith(u'E'));
    EXPECT_EQ(LEVEL3_DIGEST_DEFAULT, LevelPasswordDigest(ini, 3));
    EXPECT_EQ("", LevelPasswordDigest(ini, 1));

    const std::vector<std::pair<QString, int>> names = {
        {"Monitor", 0}, {"Operator", 1}, {"Configurator", 2}, {"Expert", 3}, {"expert", 0}, {"Konfigurator", 0}};
    for (const auto& [name, level] : names)
        EXPECT_EQ(level, UserLevelFromCommandLineName(name)) << name.toStdString();
}

TEST(UserLevels, SetUserWritesHistoryAndBroadcastsOnChangeOnly)
{
    CUsersTestCore core;
    EXPECT_EQ("Monitor", core.GetUserLevelName());
    EXPECT_EQ("", core.GetUserCaption());
    core.SetUser(0, {});
    EXPECT_TRUE(core.messages.empty());

    core.SetUser(2, {});
    EXPECT_EQ("Xov Konfigurator", core.GetUserCaption());
    EXPECT_EQ(QStringList({"|Xov Konfigurator|eingeloggt als Konfigurator"}), core.History());
    core.ClearHistory();
    core.SetUser(1, "otto");
    core.SetUser(1, "otto");
    core.SetUser(1, "anna");
    EXPECT_EQ(QStringList({"|Xov Konfigurator|ausgeloggt", "|otto|eingeloggt als Operator", "|otto|ausgeloggt",
                           "|anna|eingeloggt als Operator"}),
              core.History());
    EXPECT_EQ(3u, core.messages.size());
    EXPECT_EQ(WM_APP_USER_LEVEL_CHANGED, core.messages.back());
    core.SetUser(0, {});
    EXPECT_EQ("|anna|ausgeloggt", core.History().back());
    EXPECT_EQ("Monitor", core.GetUserLevelName());
}

} // namespace
