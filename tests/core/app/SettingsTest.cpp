#include "core/app/ProgramSettings.h"
#include "core/app/users/Passwords.h"
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileTimeHook.h"
#include "core/util/Ini.h"
#include "core/util/IniDamage.h"
#include "core/util/IniLeftovers.h"
#include "core/util/IniShape.h"
#include "core/util/LangStrings.h"
#include "core/util/SharedFile.h"
#include "core/util/SideNames.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/GoneProcess.h"
#include "support/IsolatedSettings.h"
#include "support/NoHardLinks.h"
#include "support/NotAFile.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"
#include "support/TimeBound.h"
#include "support/ToolRun.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The store of another program on the same file. Qt shares one store per path within a
// process, so it reaches the file through a linked folder; later stores go to the folder again.
std::unique_ptr<CIni> OtherStore(const QString& folder, const QString& link = "-other")
{
    QFile::link(folder, folder + link);
    IsolateSettings(folder + link);
    auto other = std::make_unique<CIni>("test");
    IsolateSettings(folder);
    return other;
}

// Every test keeps its settings in a folder of its own, never in the user's.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IsolateSettings(m_dir.path() + "/user", m_dir.path() + "/system");
    }

    void WriteFile(const QByteArray& contents)
    {
        const QString path = CIni("test").FileName();
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, StoreReadsBackAndFallsBack)
{
    CIni ini("test");
    EXPECT_EQ("dflt", ini.GetString("Settings", "missing", "dflt"));
    EXPECT_EQ(7, ini.GetInt("Settings", "missing", 7));
    EXPECT_FALSE(ini.GetBinary("Settings", "missing"));

    ini.WriteString("Settings", "text", "abc");
    ini.WriteInt("Settings", "number", -12);
    ini.WriteBinary("Settings", "block", QByteArray(44, '\x01'));
    EXPECT_EQ(7, ini.GetInt("Settings", "text", 7)); // a text is no integer
    EXPECT_EQ(-12, ini.GetInt("Settings", "number", 0));
    ASSERT_TRUE(ini.GetBinary("Settings", "block"));
    EXPECT_EQ(44, ini.GetBinary("Settings", "block")->size());
}

TEST_F(SettingsTest, SettingsOfTheWholeOrganisationDoNotMakeAWriteLookFailed)
{
    // Qt reads these beside the program's own file; they are not written with it.
    QDir().mkpath(m_dir.path() + "/user/Xov");
    QFile shared(m_dir.path() + "/user/Xov.conf");
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("[Settings]\nSharedKey=1\n");
    shared.close();
    CIni ini("test");
    ini.WriteString("Settings", "Own", "2");
    EXPECT_TRUE(ini.Flush());
    QFile own(ini.FileName());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_TRUE(own.readAll().contains("Own=2"));
}

// Qt's store reads the organisation's file too, by its name, at once: one that is no file the
// door reads is left out, and the store opens at once with the program's own values.
TEST_F(SettingsTest, AnOrganisationFileThatIsNoFileIsLeftOutAndTheStoreOpensAtOnce)
{
    int n = 0;
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder, eNotAFile::EndlessLink}) {
        SCOPED_TRACE(NotAFileName(kind));
        const QString folder = m_dir.path() + "/organisation" + QString::number(n++);
        IsolateSettings(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "/Xov"));
        QFile own(folder + "/Xov/test.conf");
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("[Settings]\nOwn=2\n");
        own.close();
        const QString organisation = folder + "/Xov.conf";
        ASSERT_TRUE(MakeNotAFile(kind, organisation));
        ReadWithin(NotAFileName(kind), 1000, false, kind == eNotAFile::Fifo ? organisation : QString(), [&] {
            CIni ini("test");
            EXPECT_FALSE(ini.IsDamaged());
            EXPECT_EQ(ini.GetInt("Settings", "Own", 0), 2);
            ini.WriteInt("Settings", "Own", 3);
            EXPECT_TRUE(ini.Flush());
        });
        EXPECT_TRUE(ReadAll(own.fileName()).contains("Own=3"));
        EXPECT_TRUE(QFileInfo(organisation).isSymLink() || !QFileInfo(organisation).isFile());
    }
}

TEST_F(SettingsTest, KeyNamesKeepSeparatorsAndLongNames)
{
    CIni ini("test");
    QStringList names;
    ini.GetKeyNames(names, "passwords");
    EXPECT_TRUE(names.isEmpty());

    const QString longName(300, 'k');
    ini.WriteString("passwords", "a/b\\c%d", "1");
    ini.WriteString("passwords", longName, "2");
    ini.Flush();
    CIni reopened("test");
    reopened.GetKeyNames(names, "passwords");
    names.sort();
    EXPECT_EQ((QStringList{"a/b\\c%d", longName}), names);
    EXPECT_EQ("1", reopened.GetString("passwords", "a/b\\c%d", {}));
    EXPECT_EQ("2", reopened.GetString("passwords", longName, {}));

    reopened.DeleteSectionKeys("passwords");
    names.clear();
    reopened.GetKeyNames(names, "passwords");
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(SettingsTest, StoreFileIsReadableByItsOwnerOnly)
{
    CIni ini("test");
    ini.WriteString("Settings", "x", "y");
    ini.Flush();
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(ini.FileName()) & (QFile::ReadGroup | QFile::ReadOther | QFile::ReadOwner
                                                    | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

TEST_F(SettingsTest, DefaultsWhenEmpty)
{
    CIni ini("test");
    sProgramSettings s;
    s.Load(ini, 3);
    EXPECT_EQ(3, s.language);
    EXPECT_EQ(1, s.startScreen);
    EXPECT_EQ(1, s.protTyp);
    EXPECT_EQ(200, s.pePrintBreite);
    EXPECT_EQ(100, s.pePrintHoehe);
    EXPECT_EQ("%u_%H_%M_%S", s.rawDataRecordPattern);
    EXPECT_TRUE(s.rawDataRecordOverwriteExistingFiles);
    EXPECT_TRUE(s.useFilterOnLogExport);
    EXPECT_FALSE(s.enableDdeServer);
    EXPECT_EQ(SW_SHOWNORMAL, s.winpos.showCmd);
    EXPECT_EQ(0, s.winpos.left);
    EXPECT_EQ(0, s.winpos.top);
}

TEST_F(SettingsTest, GarbageFallsBackToDefaults)
{
    WriteFile("[Settings]\nStartmaske=abc\nProtTyp=\nSprache=99\nWinpos=garbage\nKennKorrWinpos=@ByteArray(xy)\n"
              "Tooltips=ja\nPEPrintBreite=1e9x\nUseFilterOnLogExport=@ByteArray(\\0)\nUserDataDir=/data/q/\n"
              "RawDataRecordPattern=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n");
    CIni ini("test");
    sProgramSettings s;
    s.Load(ini, 2);
    EXPECT_EQ(1, s.startScreen);
    EXPECT_EQ(1, s.protTyp);
    EXPECT_EQ(2, s.language);
    EXPECT_EQ(SW_SHOWNORMAL, s.winpos.showCmd);
    EXPECT_FALSE(s.tooltips);
    EXPECT_EQ(200, s.pePrintBreite);
    EXPECT_TRUE(s.useFilterOnLogExport);
    EXPECT_EQ("/data/q", s.userDataDir);
}

// A settings file that Qt did not write as it stands (cut, in another encoding, far too
// large) is not read: Qt would take a cut value for a whole one. It is never written over,
// and goes aside as every damaged file does, with what was written meanwhile going to a new
// one, and the user is told which of these the file is. A file as Qt writes it, or as a
// person edits it, is read.
TEST_F(SettingsTest, DamagedFileIsNotReadNorWrittenOverAndGoesAside)
{
    const QByteArray digest = "[Settings]\nPasswordDigestExpert=0123456789abcdef0123456789abcdef\n";
    const char* const CUT = "sie endet mitten in einer Zeile oder ohne den Zeilenvorschub ihrer letzten Zeile";
    const struct
    {
        const char* what;
        QByteArray bytes;
        ESettingsDamage damage;
        const char* reason; // as the user is told it
    } cases[] = {
        {"empty", "", ESettingsDamage::Empty, "sie ist leer"},
        {"cut inside a value", digest.left(digest.size() - 6), ESettingsDamage::CutLine, CUT},
        {"cut inside a key", digest + "\n[passwords]\nann", ESettingsDamage::CutLine, CUT},
        {"cut inside a section name", digest + "\n[passw", ESettingsDamage::CutLine, CUT},
        {"a section name without its end", digest + "\n[passwords\nanna=Eabc\n", ESettingsDamage::OpenSection,
         "ein Abschnittsname ist nicht mit „]“ abgeschlossen"},
        {"Latin-1 in place of UTF-8", digest + "DefaultSite=S\xfc" "d\n", ESettingsDamage::NotUtf8,
         "sie ist kein UTF-8-Text"},
        {"UTF-16", QByteArray("\xff\xfe[\0S\0]\0\n\0", 10), ESettingsDamage::NotUtf8, "sie ist kein UTF-8-Text"},
        {"a NUL", digest + QByteArray("DefaultSite=S\0d\n", 15), ESettingsDamage::NotUtf8, "sie ist kein UTF-8-Text"},
        {"far larger than the program writes",
         digest + "[lastselecteddirs]\nRecordCsv=/" + QByteArray(SETTINGS_FILE_MAX_BYTES, 'x') + "\n",
         ESettingsDamage::TooLarge, "sie ist größer als 1 MB"},
        {"as Qt writes it", digest + "DefaultSite=S\xc3\xbc" "d\n", ESettingsDamage::None, ""},
        {"edited with Windows line ends",
         "[Settings]\r\nPasswordDigestExpert=0123456789abcdef0123456789abcdef\r\n", ESettingsDamage::None, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IsolateSettings(m_dir.path() + "/user" + QString::number(n++));
        WriteFile(c.bytes);
        CIni ini("test");
        const QString path = ini.FileName();
        EXPECT_EQ(ini.Damage(), c.damage);
        EXPECT_EQ(ini.IsDamaged(), c.damage != ESettingsDamage::None);
        if (c.damage == ESettingsDamage::None) {
            EXPECT_EQ(ini.GetString("Settings", "PasswordDigestExpert", {}), "0123456789abcdef0123456789abcdef");
            continue;
        }
        EXPECT_EQ(ini.GetString("Settings", "PasswordDigestExpert", "none"), "none");
        ini.WriteInt("Settings", "Startmaske", 2);
        EXPECT_FALSE(ini.Flush());
        EXPECT_EQ(ReadAll(path), c.bytes);
        const QString aside = ini.KeepDamagedAside();
        EXPECT_EQ(aside, path + ".damaged");
        EXPECT_EQ(SettingsDamagedMessage(path, ini.Damage(), aside),
                  "Die Einstellungsdatei " + path + " konnte nicht gelesen werden: " + QString::fromUtf8(c.reason)
                      + ". Sie wurde unverändert als " + aside
                      + " aufbewahrt. Das Programm arbeitet jetzt mit den Standardeinstellungen; Level-Passworte und "
                        "benannte Benutzer stehen, falls die Datei welche enthielt, in dieser Kopie.");
        EXPECT_EQ(SettingsDamagedMessage(path, ini.Damage(), QString()),
                  "Die Einstellungsdatei " + path + " konnte nicht gelesen werden: " + QString::fromUtf8(c.reason)
                      + ". Sie konnte auch nicht beiseitegelegt werden und wird daher nicht überschrieben; Änderungen "
                        "werden nicht gespeichert. Das Programm arbeitet mit den Standardeinstellungen.");
        EXPECT_EQ(ReadAll(aside), c.bytes);
        EXPECT_FALSE(ini.IsDamaged());
        EXPECT_EQ(ini.Damage(), c.damage);
        EXPECT_TRUE(ini.Flush());
        EXPECT_TRUE(ReadAll(path).contains("Startmaske=2"));
        EXPECT_FALSE(ReadAll(path).contains("PasswordDigestExpert"));
        EXPECT_FALSE(CIni("test").IsDamaged());
    }
}

// A file that is there but cannot be read at all is no damaged file: it may well be whole.
// It is not read (nor waited for, where it is a pipe), not kept aside, and never written
// over; the store starts empty and says why.
TEST_F(SettingsTest, AFileThatCannotBeReadIsToldAndNeverWrittenOver)
{
    const QByteArray held = "[Settings]\nTooltips=1\n";
    std::vector<sUnreadFile> cases(std::begin(kUnreadFiles), std::end(kUnreadFiles));
    cases.push_back({"a folder", eNotAFile::Folder, false});
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IsolateSettings(m_dir.path() + "/unread" + QString::number(n++));
        const QString path = CIni("test").FileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        const QString made = MakeUnreadFile(c, path, path + ".target", held);
        ASSERT_FALSE(made.isEmpty());
        const QString reason = c.kind == eNotAFile::Fifo     ? LoadLangString(IDS_NOT_A_REGULAR_FILE)
                               : c.kind == eNotAFile::Folder ? FileErrorText(EISDIR)
                                                             : FileErrorText(EACCES);
        const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        ReadWithin(c, 1000, made, [&] {
            CIni ini("test");
            EXPECT_EQ(ini.Damage(), ESettingsDamage::Unreadable);
            EXPECT_TRUE(ini.IsDamaged());
            EXPECT_EQ(ini.UnreadableReason(), reason);
            EXPECT_EQ(ini.GetInt("Settings", "Tooltips", 0), 0);
            ini.WriteInt("Settings", "Tooltips", 0);
            EXPECT_FALSE(ini.Flush());
            EXPECT_EQ(ini.KeepDamagedAside(), QString());
            EXPECT_TRUE(ini.IsDamaged());
            EXPECT_EQ(SettingsDamagedMessage(path, ini.Damage(), {}, ini.UnreadableReason()),
                      "Die Einstellungsdatei " + path + " konnte nicht gelesen werden: " + reason
                          + ". Sie bleibt, wie sie ist, und wird nicht überschrieben; Änderungen werden nicht "
                            "gespeichert. Das Programm arbeitet mit den Standardeinstellungen.");
        });
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, held));
    }
}

// What takes the file's place after the start, a link to a device say, is not written
// through: the save fails with the reason, and what the link leads to stays as it was.
TEST_F(SettingsTest, ASaveNeverWritesThroughALinkToWhatIsNoRegularFile)
{
    WriteFile("[Settings]\nTooltips=1\n");
    CIni ini("test");
    const QString path = ini.FileName();
    EXPECT_EQ(ini.GetInt("Settings", "Tooltips", 0), 1);
    ini.WriteInt("Settings", "Tooltips", 0);
    const QString target = path + ".device";
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, target));
    ASSERT_TRUE(QFile::link(target, path));
    QString error;
    bool flushed = true;
    ReadWithin("a link to a pipe", 1000, false, target, [&] { flushed = ini.Flush(&error); });
    EXPECT_FALSE(flushed);
    EXPECT_EQ(error, LoadLangString(IDS_NOT_A_REGULAR_FILE));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_FALSE(QFileInfo(target).isFile());
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The store's lock around its save and Qt's around its write, with what is no lock file at
// their names (put there before the start or while the program runs), or beside a lock of a
// killed save (naming a process that is gone; before the start, and again while the program
// runs) where Qt's QLockFile would take such a lock over ("<lock>.rmlock"): the start's look
// for leftovers and the save answer at once. At the lock's
// name the save fails with the lock and the reason, and nothing is written nor taken away;
// once the name is free, the save goes through. Beside a gone owner's lock the lock is taken
// over and the save goes through; nothing beside it is opened.
TEST_F(SettingsTest, ASaveWhoseLockIsNoLockFileOrAGoneOwnersAnswersAtOnce)
{
    int n = 0;
    for (const sLockName& lock : kLockNames) {
        if (lock.folder != eLockFolder::Settings)
            continue;
        for (const eLockSpot spot : kLockSpots) {
            for (const eNotAFile kind : kNotALock) {
                const std::string what = std::string(lock.what) + ", " + LockCaseName(spot, kind);
                SCOPED_TRACE(what);
                const bool refused = spot == eLockSpot::OwnName;
                IsolateSettings(m_dir.path() + "/locks" + QString::number(n++));
                WriteFile("[Settings]\nTooltips=1\n");
                const QString path = CIni("test").FileName();
                // The program's settings file is "quorvalent.conf", the test's store another.
                const QString lockPath = path + QLatin1String(lock.name).mid(QStringLiteral("quorvalent.conf").size());
                const QString reason = kind == eNotAFile::Folder ? FileErrorText(EISDIR) : LoadLangString(IDS_NOT_A_REGULAR_FILE);
                auto ini = std::make_unique<CIni>("test");
                ASSERT_EQ(ini->GetInt("Settings", "Tooltips", 0), 1);
                const QString made = MakeLockCase(spot, kind, lockPath);
                ASSERT_FALSE(made.isEmpty());
                const QString pipe = kind == eNotAFile::Fifo ? made : QString();
                ini->WriteInt("Settings", "Tooltips", 2);
                QString error;
                bool flushed = refused;
                ReadWithin(QString::fromStdString(what), 1000, false, pipe, [&] {
                    RemoveSettingsLeftovers(path);
                    // A lock that the start took over, left again by a save killed meanwhile.
                    if (!refused && !QFileInfo::exists(lockPath))
                        WriteGoneOwnersLock(lockPath);
                    flushed = ini->Flush(&error);
                });
                EXPECT_EQ(flushed, !refused) << error.toStdString();
                if (!refused) {
                    EXPECT_EQ(ReadAll(path), "[Settings]\nTooltips=2\n");
                    EXPECT_FALSE(QFileInfo::exists(lockPath));
                    EXPECT_TRUE(QFile::remove(made) || QDir().rmdir(made));
                    continue;
                }
                EXPECT_EQ(error, Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, reason));
                EXPECT_EQ(ReadAll(path), "[Settings]\nTooltips=1\n");
                // The store's end tries its save once more, with the same answer.
                ReadWithin(QString::fromStdString(what), 1000, false, pipe, [&] { ini.reset(); });
                // What was there is there still.
                ASSERT_TRUE(QFile::remove(made) || QDir().rmdir(made));
                CIni again("test");
                again.WriteInt("Settings", "Tooltips", 3);
                EXPECT_TRUE(again.Flush());
                EXPECT_TRUE(ReadAll(path).contains("Tooltips=3")) << ReadAll(path).toStdString();
            }
        }
    }
}

// Qt writes the save's new file under a side name of this process ("<file>.check<pid>-<n>"),
// under a lock of that name's own that it waits for without end: what stands at that lock's
// name is looked at first. A lock that no process holds, left by a killed run that had this
// process's id (Qt would take it for this process's own and wait for ever) or by one that is
// gone (with what is no lock file where Qt would take it over), goes, and the save goes
// through; what is no lock file, or a lock another process holds, refuses the save at once
// with its reason.
TEST_F(SettingsTest, TheLockOfTheSavesSideNameIsLookedAtBeforeQtTakesIt)
{
    enum class eAtLock { OwnLeftover, GoneBesidePipe, Pipe, Folder, Held };
    const struct
    {
        const char* what;
        eAtLock at;
        bool saved;
    } cases[] = {
        {"a lock of a killed run that had this process's id", eAtLock::OwnLeftover, true},
        {"a lock whose owner is gone, a pipe beside it", eAtLock::GoneBesidePipe, true},
        {"a pipe", eAtLock::Pipe, false},
        {"a folder", eAtLock::Folder, false},
        {"a lock another process holds", eAtLock::Held, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IsolateSettings(m_dir.path() + "/side" + QString::number(n++));
        WriteFile("[Settings]\nTooltips=1\n");
        const QString path = CIni("test").FileName();
        CIni ini("test");
        ini.WriteInt("Settings", "Tooltips", 2);
        // The save's side name is the next of this process.
        const QString taken = SideName(path, READ_SIDE_KIND);
        const qsizetype dash = taken.lastIndexOf(u'-');
        const QString lockPath = QtSettingsLockPath(taken.left(dash + 1) + QString::number(taken.mid(dash + 1).toInt() + 1));
        const QByteArray self = QByteArray::number(getpid()) + "\n"
                                + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n"
                                + QSysInfo::machineHostName().toUtf8() + "\n";
        int held = -1;
        QString pipe;
        switch (c.at) {
        case eAtLock::OwnLeftover: {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.write(self) == self.size());
            break;
        }
        case eAtLock::GoneBesidePipe:
            ASSERT_TRUE(WriteGoneOwnersLock(lockPath));
            pipe = RemovalLockOf(lockPath);
            ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, pipe));
            break;
        case eAtLock::Pipe:
            pipe = lockPath;
            ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, pipe));
            break;
        case eAtLock::Folder: ASSERT_TRUE(MakeNotAFile(eNotAFile::Folder, lockPath)); break;
        case eAtLock::Held: {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.write(self) == self.size());
            lock.close();
            held = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
            break;
        }
        }
        QString error;
        bool flushed = !c.saved;
        ReadWithin(c.what, 1000, false, pipe, [&] { flushed = ini.Flush(&error); });
        EXPECT_EQ(flushed, c.saved) << error.toStdString();
        if (c.saved) {
            EXPECT_EQ(ReadAll(path), "[Settings]\nTooltips=2\n");
            EXPECT_FALSE(QFileInfo::exists(lockPath));
        } else {
            EXPECT_EQ(ReadAll(path), "[Settings]\nTooltips=1\n");
            const QString reason = c.at == eAtLock::Held ? Sprintf(LoadLangString(IDS_SHARED_FILE_LOCKED), lockPath)
                                   : c.at == eAtLock::Folder
                                       ? Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, FileErrorText(EISDIR))
                                       : Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, LoadLangString(IDS_NOT_A_REGULAR_FILE));
            EXPECT_EQ(error, reason);
            EXPECT_TRUE(QFileInfo::exists(lockPath));
        }
        if (!pipe.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(pipe));
        }
        if (held >= 0)
            close(held);
        // The store's end tries the save once more, with what is there gone.
        QFile::remove(lockPath);
        QDir().rmdir(lockPath);
        QFile::remove(pipe);
    }
}

// What a killed run left beside the settings file goes: the names it gave the file for a
// moment, and Qt's copy of a write that the kill cut off, which only a lock that its process
// never gave back tells from a file of the user's. What a running process holds stays.
TEST_F(SettingsTest, LeftoversOfAKilledRunGoAndThoseOfARunningOneStay)
{
    WriteFile("[Settings]\nSprache=1\n");
    const QString path = CIni("test").FileName();
    const QString folder = QFileInfo(path).path();
    const auto make = [&folder](const QString& name, const QDateTime& changed = {}) {
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("[Settings]\nSprache=1\n") > 0);
        // The bytes leave QFile's buffer first: a later write would give the file the time of now.
        ASSERT_TRUE(file.flush());
        if (changed.isValid()) {
            ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
            file.close();
            ASSERT_EQ(QFileInfo(file.fileName()).lastModified(), changed);
        }
    };
    // A copy that the user made the day before, in a whole second as every file system keeps it.
    make("test.conf.backup", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 24 * 3600));
    // Qt's lock, as a process leaves it that ends while it writes the file.
    ASSERT_EQ(RunProgram("/bin/sh", {"-c", R"sh(printf '%s\nsh\n%s\n' $$ "$(uname -n)" > "$0")sh", path + ".lock"})
                  .exitCode,
              0);
    const QString gone = QString::fromLatin1(ReadAll(path + ".lock").split('\n').value(0));
    ASSERT_FALSE(gone.isEmpty());
    const QString running = QString::number(getpid());
    for (const QString& name : QStringList{"test.conf.AbCdEf", "test.conf.check" + gone + "-0",
                                           "test.conf.probe" + gone + "-3", "test.conf.previous" + gone + "-2",
                                           "test.conf.check" + running + "-1", "test.conf.previous" + running + "-4",
                                           "other.conf.check" + gone + "-0", "test.conf.checked"})
        make(name);
    RemoveSettingsLeftovers(path);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"other.conf.check" + gone + "-0", "test.conf", "test.conf.backup",
                           "test.conf.check" + running + "-1", "test.conf.checked",
                           "test.conf.previous" + running + "-4"}));

    // Without a lock left behind, a name like Qt's copies is no sign of one: it stays, also
    // while a running process holds the lock.
    make("test.conf.XyZwVu");
    RemoveSettingsLeftovers(path);
    QLockFile held(path + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    RemoveSettingsLeftovers(path);
    EXPECT_TRUE(QFile::exists(folder + "/test.conf.XyZwVu"));
}

// A kill inside a save leaves the file's copy as it was (password digests and all) and the
// names its check gave the file; the next save of the settings removes them, as the next
// start does, and leaves those of a running process.
TEST_F(SettingsTest, LeftoversOfAKilledSaveGoAtTheNextSave)
{
    WriteFile("[Settings]\nSprache=1\n");
    CIni ini("test");
    const QFileInfo file(ini.FileName());
    const QString gone = GoneProcessId();
    ASSERT_FALSE(gone.isEmpty());
    const QString running = QString::number(getpid());
    const QStringList left = {"test.conf.previous" + gone + "-2", "test.conf.check" + gone + "-0",
                              "test.conf.probe" + gone + "-1"};
    const QStringList kept = {"test.conf.previous" + running + "-9"};
    for (const QString& name : left + kept) {
        QFile side(file.path() + '/' + name);
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        side.write("[passwords]\nanna=Epbkdf2-sha256$x\n");
    }
    // Qt's copy of a write that the kill cut off, with the lock its process never gave back.
    ASSERT_EQ(RunProgram("/bin/sh", {"-c", R"sh(printf '%s\nsh\n%s\n' $$ "$(uname -n)" > "$0")sh", ini.FileName() + ".lock"})
                  .exitCode,
              0);
    QFile copy(file.filePath() + ".AbCdEf");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    ini.WriteInt("Settings", "Sprache", 2);
    ASSERT_TRUE(ini.Flush());
    QStringList expected = QStringList{"test.conf"} + kept;
    expected.sort();
    EXPECT_EQ(QDir(file.path()).entryList(QDir::Files, QDir::Name), expected);
}

// Every name a save gives the file for a moment beside its own carries this process's id,
// the copy of the file as it was among them: a kill in that moment leaves names that the
// next start knows to be gone with their process, and two programs saving the file at once
// never take each other's. The folder's watch sees each name as it is made.
TEST_F(SettingsTest, TheNamesASaveMakesBesideTheFileAreThoseOfItsProcess)
{
    WriteFile("[Settings]\nSprache=1\n");
    CIni ini("test");
    const QFileInfo file(ini.FileName());
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file.path()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    ini.WriteInt("Settings", "Sprache", 2);
    ASSERT_TRUE(ini.Flush());
    QStringList made;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                made << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    const QString pid = QString::number(getpid());
    // The store's own, with what Qt's write of a side name makes beside it (its lock and its
    // copy during the write), and the new file of the checked save.
    const QRegularExpression ownSide(u'^' + QRegularExpression::escape(file.fileName()) + "\\.(check|probe|saving)"
                                     + pid + "-\\d+(\\.check" + pid + "-\\d+|\\.lock|\\.[A-Za-z0-9]{6})?$");
    // The file, Qt's copy of a checked save where the file system has no unnamed files, and
    // the lock the saves of both programs share, which names its owner inside.
    const QRegularExpression shared(u'^' + QRegularExpression::escape(file.fileName())
                                    + "(\\.shared\\.lock|\\.[A-Za-z0-9]{6})?$");
    bool saving = false;
    for (const QString& name : made) {
        EXPECT_TRUE(ownSide.match(name).hasMatch() || shared.match(name).hasMatch()) << name.toStdString();
        saving |= ownSide.match(name).captured(1) == "saving";
    }
    EXPECT_TRUE(saving) << made.join(u' ').toStdString();
    EXPECT_EQ(QDir(file.path()).entryList(QDir::Files), QStringList{file.fileName()});
}

// Two instances on one account share the file. What the other one saved before this one
// saves stays, this one's own changes are added, and a key that both changed takes the
// later save; the save counts as done. The other instance's store reaches the same file
// through a linked folder: Qt shares one store per path within a process.
TEST_F(SettingsTest, TwoInstancesOnOneFileKeepEachOthersChanges)
{
    const struct
    {
        const char* what;
        std::function<void(CIni&)> other;
        const char* key; // this instance's own change
        QByteArray holds;
        QByteArray gone;
    } cases[] = {
        {"a key both read", [](CIni& o) { o.WriteString("Settings", "Shared", "two"); }, "Mine",
         "Shared=two", "Shared=1"},
        {"a new key", [](CIni& o) { o.WriteString("Settings", "Fresh", "b"); }, "Mine", "Fresh=b", ""},
        {"a removed key",
         [](CIni& o) {
             o.GetString("lastselecteddirs", "Gone", {});
             o.DeleteSectionKeys("lastselecteddirs");
         },
         "Mine", "Shared=1", "Gone="},
        {"a named user", [](CIni& o) { o.WriteString("passwords", "anna", "Eabc"); }, "Mine", "anna=Eabc", ""},
        {"the same key", [](CIni& o) { o.WriteString("Settings", "Shared", "two"); }, "Shared", "Shared=mine",
         "Shared=two"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = m_dir.path() + "/shared" + QString::number(n++);
        IsolateSettings(folder);
        WriteFile("[Settings]\nShared=1\n\n[lastselecteddirs]\nGone=/tmp\n");
        CIni mine("test");
        ASSERT_TRUE(QFile::link(folder, folder + "-other"));
        IsolateSettings(folder + "-other");
        {
            CIni other("test");
            c.other(other);
            ASSERT_TRUE(other.Flush());
        }
        mine.WriteString("Settings", c.key, "mine");
        QString error;
        EXPECT_TRUE(mine.Flush(&error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const QByteArray file = ReadAll(mine.FileName());
        EXPECT_TRUE(file.contains(c.key + QByteArray("=mine"))) << file.toStdString();
        EXPECT_TRUE(file.contains(c.holds)) << file.toStdString();
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(file.contains(c.gone)) << file.toStdString();
        }
        EXPECT_EQ(QDir(QFileInfo(mine.FileName()).path()).entryList(QDir::Files), QStringList{"test.conf"});
    }
}

// A setting this instance read as a default and writes back unchanged is no change of its
// own: where the other instance saved that key meanwhile, the other's value stays; where no
// one did, the default fills it in. Both started without a file.
TEST_F(SettingsTest, ADefaultWrittenBackUnchangedKeepsWhatTheOtherInstanceSaved)
{
    const QString folder = m_dir.path() + "/first";
    ASSERT_TRUE(QDir().mkpath(folder));
    IsolateSettings(folder);
    CIni mine("test");
    EXPECT_EQ(mine.GetInt("Settings", "Startmaske", 1), 1);
    EXPECT_EQ(mine.GetString("Settings", "DefaultList", "none"), "none");
    ASSERT_TRUE(QFile::link(folder, folder + "-other"));
    IsolateSettings(folder + "-other");
    {
        CIni other("test");
        other.WriteInt("Settings", "Startmaske", 2);
        ASSERT_TRUE(other.Flush());
    }
    mine.WriteInt("Settings", "Startmaske", 1);
    mine.WriteString("Settings", "DefaultList", "none");
    mine.WriteInt("Settings", "Tooltips", 1);
    EXPECT_TRUE(mine.Flush());
    const QByteArray file = ReadAll(mine.FileName());
    EXPECT_TRUE(file.contains("Startmaske=2")) << file.toStdString();
    EXPECT_TRUE(file.contains("DefaultList=none")) << file.toStdString();
    EXPECT_TRUE(file.contains("Tooltips=1")) << file.toStdString();
}

// What this store read and writes back unchanged is no change of its own, also after a flush
// of something else took the other program's later values into Qt's memory: the options as
// they were loaded at the start and saved again at the end leave the other's values. Judged
// against Qt's memory, they came back.
TEST_F(SettingsTest, WhatThisStoreReadAndWritesBackUnchangedKeepsTheOtherProgramsLaterSave)
{
    const struct
    {
        const char* what;
        std::function<void(CIni&)> between; // this program's save in between
    } cases[] = {
        {"a remembered folder", [](CIni& mine) { mine.WriteString("lastselecteddirs", "ParProtDir", "/tmp"); }},
        {"the password list",
         [](CIni& mine) {
             std::vector<sJbPw> users;
             ReadPasswords(mine, users);
             const std::vector<sJbPw> read = users;
             users.push_back({"neu", "hash", USER_LEVEL_OPERATOR});
             ASSERT_TRUE(SavePasswords(mine, read, users));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = m_dir.path() + "/between" + QString::number(n++);
        IsolateSettings(folder);
        WriteFile("[Settings]\nTooltips=0\nModbusColumn=1\n");
        CIni mine("test");
        sProgramSettings loaded;
        loaded.Load(mine, 1);
        {
            const std::unique_ptr<CIni> other = OtherStore(folder);
            other->WriteInt("Settings", "Tooltips", 1);
            other->WriteInt("Settings", "ModbusColumn", 0);
            other->WriteString("passwords", "anna", "Eabc");
            ASSERT_TRUE(other->Flush());
        }
        c.between(mine);
        ASSERT_TRUE(mine.Flush());
        loaded.Save(mine);
        EXPECT_TRUE(mine.Flush());
        const QByteArray file = ReadAll(mine.FileName());
        EXPECT_TRUE(file.contains("Tooltips=1")) << file.toStdString();
        EXPECT_TRUE(file.contains("ModbusColumn=0")) << file.toStdString();
        EXPECT_TRUE(file.contains("\nanna=")) << file.toStdString();
    }
}

// Qt takes a file of the size and the time (to the millisecond) it read for the one it read.
// A save leaves the file younger than the one it replaced, also one dated later (a save in the
// same millisecond, a clock set back), so that the other program's store reads it anew.
TEST_F(SettingsTest, ASaveLeavesTheFileYoungerThanTheOneItReplaced)
{
    const QString folder = m_dir.path() + "/dated";
    IsolateSettings(folder);
    WriteFile("[Settings]\nTooltips=0\n");
    const QString path = CIni("test").FileName();
    const QDateTime later = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 60).addMSecs(500);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    }
    // A file system of whole seconds keeps no millisecond a save could add: there the other
    // program's store reads the file anew all the same.
    const bool keepsMilliseconds = QFileInfo(path).lastModified() == later;
    CIni mine("test");
    EXPECT_EQ(mine.GetInt("Settings", "Tooltips", 0), 0);
    {
        const std::unique_ptr<CIni> other = OtherStore(folder);
        other->WriteInt("Settings", "Tooltips", 1);
        ASSERT_TRUE(other->Flush());
    }
    if (keepsMilliseconds) {
        EXPECT_GT(QFileInfo(path).lastModified(), later);
    }
    mine.WriteString("Settings", "Mine", "x");
    EXPECT_TRUE(mine.Flush());
    EXPECT_TRUE(ReadAll(path).contains("Tooltips=1")) << ReadAll(path).toStdString();
}

// Sets the file's modification time, as a file system of whole seconds leaves it to every save
// within that second.
void SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Where the file system keeps whole seconds (FAT, exFAT, old ext2 and ext3, some network
// shares), saves within one second leave the file its time; a change of a value of the same
// length leaves it its size. Qt takes such a file for the one it read and wrote its memory
// of the older file back with a save: each save here undid the one before it. Every save
// merges into the file as the disk holds it, and a reload reads it, whatever its size and time.
TEST_F(SettingsTest, SavesWithinOneWholeSecondKeepEachOther)
{
    const QString folder = m_dir.path() + "/seconds";
    IsolateSettings(folder);
    WriteFile("[passwords]\nbob=Obob-1\ndave=Odave-1\nerin=Oerin-1\n");
    const QString path = CIni("test").FileName();
    const QDateTime sameSecond = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 5);
    SetModified(path, sameSecond);
    CIni mine("test");
    const std::unique_ptr<CIni> other = OtherStore(folder);
    const std::unique_ptr<CIni> third = OtherStore(folder, "-third");
    const std::unique_ptr<CIni> reader = OtherStore(folder, "-reader");
    for (CIni* store : {&mine, other.get(), third.get(), reader.get()})
        ASSERT_EQ(store->GetString("passwords", "erin", {}), "Oerin-1");
    const struct
    {
        CIni* store;
        const char* user;
    } saves[] = {{&mine, "dave"}, {other.get(), "erin"}, {third.get(), "bob"}};
    for (const auto& save : saves) {
        save.store->WriteString("passwords", save.user, 'O' + QString(save.user) + "-2");
        ASSERT_TRUE(save.store->Flush());
        SetModified(path, sameSecond);
    }
    const QByteArray file = ReadAll(path);
    for (const char* held : {"bob=Obob-2", "dave=Odave-2", "erin=Oerin-2"})
        EXPECT_TRUE(file.contains(held)) << held << "\n" << file.toStdString();

    // A store that read the file in that second and saved nothing reads all three anew.
    reader->Reload();
    for (const char* user : {"bob", "dave", "erin"})
        EXPECT_EQ(reader->GetString("passwords", user, {}), 'O' + QString(user) + "-2") << user;
}

// Cuts every modification time that the store sets to its whole second, as a file system of
// whole seconds keeps it, for as long as the object lives.
class CWholeSecondTimes
{
public:
    CWholeSecondTimes() : m_before(SetFileTimeHook(&CutToWholeSecond)) {}
    ~CWholeSecondTimes() { SetFileTimeHook(m_before); }
    CWholeSecondTimes(const CWholeSecondTimes&) = delete;
    CWholeSecondTimes& operator=(const CWholeSecondTimes&) = delete;

private:
    static void CutToWholeSecond(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        struct stat info{};
        if (stat(name.constData(), &info) != 0)
            return;
        struct timespec times[2]{};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = info.st_mtim.tv_sec;
        utimensat(AT_FDCWD, name.constData(), times, 0);
    }

    FileTimeHook m_before;
};

// A store opened after a save in the same whole second, by this program or another, took Qt's
// memory of the file before the save for the file: the millisecond by which the save made the
// file younger was lost on such a file system, so the store wrote the older value back.
TEST_F(SettingsTest, OnWholeSecondTimesAStoreOpenedAfterASaveReadsTheSave)
{
    const QString folder = m_dir.path() + "/whole";
    IsolateSettings(folder);
    WriteFile("[Settings]\nSprache=1\n");
    const QString path = CIni("test").FileName();
    // Later than the saves' own times: each save lands in the second of the file it replaces.
    const QDateTime later = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 60);
    SetModified(path, later);
    const CWholeSecondTimes wholeSeconds;
    for (int saved = 2; saved <= 3; ++saved) {
        CIni ini("test");
        EXPECT_EQ(ini.GetInt("Settings", "Sprache", 0), saved - 1);
        ini.WriteInt("Settings", "Sprache", saved);
        ASSERT_TRUE(ini.Flush());
    }
    EXPECT_GT(QFileInfo(path).lastModified(), later);
    EXPECT_TRUE(ReadAll(path).contains("Sprache=3")) << ReadAll(path).toStdString();
}

// On a file system without second names (FAT, exFAT), a save and a reload read the file anew
// through a copy in place of a second name: saves within one whole second still keep each
// other, a reload reads the other program's save of the same size, and no copy stays beside
// the file. Without the copy every save failed there ("could not be read").
TEST_F(SettingsTest, OnAFileSystemWithoutSecondNamesACopyReadsTheFileAnew)
{
    const QString folder = m_dir.path() + "/fat";
    IsolateSettings(folder);
    WriteFile("[passwords]\nbob=Obob-1\ndave=Odave-1\n");
    const QString path = CIni("test").FileName();
    const QDateTime sameSecond = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 5);
    SetModified(path, sameSecond);
    CIni mine("test");
    const std::unique_ptr<CIni> other = OtherStore(folder);
    ASSERT_EQ(mine.GetString("passwords", "dave", {}), "Odave-1");
    ASSERT_EQ(other->GetString("passwords", "bob", {}), "Obob-1");
    QvRefuseHardLinks(QFileInfo(path).path().toLocal8Bit().constData());
    mine.WriteString("passwords", "dave", "Odave-2");
    QString error;
    EXPECT_TRUE(mine.Flush(&error)) << error.toStdString();
    SetModified(path, sameSecond);
    other->WriteString("passwords", "bob", "Obob-2");
    EXPECT_TRUE(other->Flush(&error)) << error.toStdString();
    SetModified(path, sameSecond);
    mine.Reload();
    const QString bob = mine.GetString("passwords", "bob", {});
    const QStringList beside = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
    QvAllowHardLinks();
    EXPECT_EQ(bob, "Obob-2");
    const QByteArray file = ReadAll(path);
    EXPECT_TRUE(file.contains("bob=Obob-2")) << file.toStdString();
    EXPECT_TRUE(file.contains("dave=Odave-2")) << file.toStdString();
    EXPECT_EQ(beside, QStringList{"test.conf"});
}

// A settings file that became a pipe, a link to one, or a file the program may not read while
// the program ran is told at the next save with its reason, at once, and not written over.
TEST_F(SettingsTest, ASettingsFileThatBecameUnreadableIsToldAtTheSaveAndNotWrittenOver)
{
    const QByteArray held = "[Settings]\nTooltips=1\n";
    int n = 0;
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        IsolateSettings(m_dir.path() + "/became" + QString::number(n++));
        WriteFile(held);
        CIni ini("test");
        const QString path = ini.FileName();
        ASSERT_EQ(ini.GetInt("Settings", "Tooltips", 0), 1);
        ini.WriteInt("Settings", "Tooltips", 0);
        ASSERT_TRUE(QFile::remove(path));
        const QString made = MakeUnreadFile(c, path, path + ".target", held);
        ASSERT_FALSE(made.isEmpty());
        const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        bool flushed = true;
        QString error;
        ReadWithin(c, 1000, made, [&] { flushed = ini.Flush(&error); });
        EXPECT_FALSE(flushed);
        EXPECT_EQ(error, c.kind == eNotAFile::Fifo ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(EACCES));
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, held));
    }
}

// A save that would make the file larger than the store reads again is refused with that
// reason and leaves the file as it was: the other program's next save and the next start go
// on with it. It was reported as saved; the other's next save then failed ("Input/output
// error"), and the next start moved the file aside as damaged.
TEST_F(SettingsTest, ASaveThatWouldGrowPastWhatTheStoreReadsIsRefusedWithItsReason)
{
    const QString folder = m_dir.path() + "/large";
    IsolateSettings(folder);
    WriteFile("[Settings]\nTooltips=1\n");
    CIni mine("test");
    const std::unique_ptr<CIni> other = OtherStore(folder);
    ASSERT_EQ(other->GetInt("Settings", "Tooltips", 0), 1);
    const QByteArray before = ReadAll(mine.FileName());
    mine.WriteString("lastselecteddirs", "RecordCsv", QString(SETTINGS_FILE_MAX_BYTES, u'x'));
    QString error;
    EXPECT_FALSE(mine.Flush(&error));
    EXPECT_EQ(error, "sie würde größer als 1 MB, und so große Einstellungen liest das Programm nicht");
    EXPECT_EQ(ReadAll(mine.FileName()), before);
    other->WriteInt("Settings", "Tooltips", 0);
    EXPECT_TRUE(other->Flush(&error)) << error.toStdString();
    EXPECT_FALSE(CIni("test").IsDamaged());
    EXPECT_EQ(QDir(folder + "/Xov").entryList(QDir::Files | QDir::Hidden), QStringList{"test.conf"});
}

// A save does not wait again for a lock that its last wait ended without (the user stopped
// it, it timed out, the program is ending) while the same holder still holds it: it fails at
// once with the same reason. A new holding is waited for again. A quit during a save's wait
// took two whole waits: the dialog's save, then the program's last one.
TEST_F(SettingsTest, ASaveDoesNotWaitAgainForALockItWaitedForInVain)
{
    WriteFile("[Settings]\nSprache=1\n");
    CIni ini("test");
    const QString path = ini.FileName();
    int waits = 0;
    const SharedLockWaiter previous = SetSharedLockWaiter([&waits](const QString&, const SharedLockAttempt&, int) {
        ++waits; // stopped at once, as by the wait window's Cancel
    });
    auto held = std::make_unique<QLockFile>(SharedFileLockPath(path));
    ASSERT_TRUE(held->tryLock(0));
    const QString locked = "ein anderes Quorvalent hält ihre Sperre " + SharedFileLockPath(path);
    ini.WriteInt("Settings", "Sprache", 2);
    for (const int expectedWaits : {1, 1, 1}) {
        QString error;
        EXPECT_FALSE(ini.Flush(&error));
        EXPECT_EQ(error, locked);
        EXPECT_EQ(waits, expectedWaits);
    }
    // Let go and taken again: another holding, which the next save waits for. A file system
    // may give the new lock file the old one's number within the same tick of its clock: the
    // new holding is dated a second later, as one taken later is.
    held->unlock();
    held = std::make_unique<QLockFile>(SharedFileLockPath(path));
    ASSERT_TRUE(held->tryLock(0));
    SetModified(SharedFileLockPath(path), QDateTime::currentDateTime().addSecs(1));
    EXPECT_FALSE(ini.Flush());
    EXPECT_EQ(waits, 2);
    held->unlock();
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(waits, 2);
    SetSharedLockWaiter(previous);
    EXPECT_TRUE(ReadAll(path).contains("Sprache=2")) << ReadAll(path).toStdString();
}

// A save holds the file's lock from reading the file to checking it: the other program's save
// comes wholly before it or wholly after it, never between its write and its check (which
// took the other's values for a failed write of its own and put the older file back over
// them). Here the other one holds the lock while it writes; this save waits for it and puts
// its change into what the other one wrote, where it wrote at once and the other's save
// then went over it.
TEST_F(SettingsTest, ASaveWaitsForTheLockTheOtherProgramsSaveHolds)
{
    const QString folder = m_dir.path() + "/locked";
    IsolateSettings(folder);
    WriteFile("[Settings]\nShared=1\n");
    CIni mine("test");
    EXPECT_EQ(mine.GetString("Settings", "Shared", {}), "1");
    const QString path = mine.FileName();
    auto held = std::make_unique<QLockFile>(SharedFileLockPath(path));
    ASSERT_TRUE(held->tryLock(0));
    std::thread other([&held, path] {
        // The other program's save, a moment into this one's.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[Settings]\nOther=2\nShared=1\n");
            file.commit();
        }
        held->unlock();
    });
    mine.WriteString("Settings", "Mine", "3");
    const bool saved = mine.Flush();
    other.join();
    EXPECT_TRUE(saved);
    const QByteArray file = ReadAll(path);
    EXPECT_TRUE(file.contains("Other=2")) << file.toStdString();
    EXPECT_TRUE(file.contains("Mine=3")) << file.toStdString();
}

// A kill between Qt making its lock and writing the owner into it leaves an empty lock, which
// Qt takes for held until it is 30 s old. No process holds it: it goes at the start and at
// the next save. A lock that a process holds, also one without its owner yet, stays.
TEST_F(SettingsTest, AnEmptyLockThatNoOneHoldsDoesNotHoldTheSave)
{
    WriteFile("[Settings]\nSprache=1\n");
    const QString path = CIni("test").FileName();
    // Qt's own lock, and the one the store's save holds around Qt's write.
    for (const QString& lock : {path + ".lock", SharedFileLockPath(path)}) {
        SCOPED_TRACE(lock.toStdString());
        const auto makeEmptyLock = [&lock] {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        };
        makeEmptyLock();
        RemoveSettingsLeftovers(path);
        EXPECT_FALSE(QFile::exists(lock));

        makeEmptyLock();
        {
            CIni ini("test");
            ini.WriteInt("Settings", "Sprache", ini.GetInt("Settings", "Sprache", 0) + 1);
            QElapsedTimer saving;
            saving.start();
            EXPECT_TRUE(ini.Flush());
            // Qt's wait would end at 30 s.
            EXPECT_LT(saving.elapsed(), TimeBoundMs(5000));
        }

        // A process that holds the lock keeps it locked for the system from the moment it made it.
        makeEmptyLock();
        const int held = open(QFile::encodeName(lock).constData(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        RemoveSettingsLeftovers(path);
        EXPECT_TRUE(QFile::exists(lock));
        close(held);
        QFile::remove(lock);
    }
    EXPECT_TRUE(ReadAll(path).contains("Sprache=3")) << ReadAll(path).toStdString();
}

// A save on a file system mounted read-only reaches no disk: it counts as failed, and the
// reason is in the program's language, which the C library's English text is not.
TEST_F(SettingsTest, ASaveOnAReadOnlyDiskFailsWithTheReasonInTheUsersLanguage)
{
    CSmallDisk disk(ESmallDisk::Tmpfs);
    QV_REQUIRE_SMALL_DISK(disk);
    IsolateSettings(disk.Path("config"));
    WriteFile("[Settings]\nSprache=1\n");
    CIni ini("test");
    ASSERT_EQ(mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ini.WriteInt("Settings", "Sprache", 2);
    QString error;
    EXPECT_FALSE(ini.Flush(&error));
    EXPECT_EQ(error, "Dateisystem ist schreibgeschützt");
    EXPECT_EQ(ReadAll(ini.FileName()), "[Settings]\nSprache=1\n");
}

TEST_F(SettingsTest, SavedSettingsReadBack)
{
    sProgramSettings s;
    s.defaultSite = "Nord";
    s.language = 1;
    s.logExportTyp = 1;
    s.plotExportTyp = 2;
    s.pePrintOrientierung = 2;
    s.pePrintQuelle = 4;
    s.csvTrennzeichen = true;
    s.winpos.SetNormalRect(QRect(20, 30, 500, 400));
    s.winpos.showCmd = SW_SHOWMAXIMIZED;
    {
        CIni ini("test");
        s.Save(ini);
    }
    CIni ini("test");
    sProgramSettings r;
    r.Load(ini, 0);
    EXPECT_EQ("Nord", r.defaultSite);
    EXPECT_EQ(1, r.language);
    EXPECT_EQ(1, r.logExportTyp);
    EXPECT_EQ(2, r.plotExportTyp);
    EXPECT_EQ(2, r.pePrintOrientierung);
    EXPECT_EQ(4, r.pePrintQuelle);
    EXPECT_TRUE(r.csvTrennzeichen);
    EXPECT_EQ(SW_SHOWMAXIMIZED, r.winpos.showCmd);
    EXPECT_EQ(QRect(20, 30, 500, 400), r.winpos.NormalRect());
    EXPECT_EQ(44, s.winpos.ToBytes().size());
}

TEST_F(SettingsTest, PlacementOffEveryScreenTakesTheDefault)
{
    CIni ini("test");
    sWindowPlacement far;
    far.showCmd = SW_SHOWNORMAL;
    far.SetNormalRect(QRect(-50000, -50000, 400, 300));
    ini.WriteBinary("Settings", "Winpos", far.ToBytes());
    const sWindowPlacement p =
        LoadWindowPlacement(ini, "Settings", "Winpos", QRect(QPoint(0, 0), QPoint(1305, 1023)), QSize(440, 280));
    EXPECT_EQ(0, p.left);
    EXPECT_EQ(0, p.top);
    EXPECT_GE(p.right - p.left, 440);
    EXPECT_LE(p.right - p.left, 1306);
}

TEST_F(SettingsTest, StoredPlacementIsFittedToTheMonitorItOverlapsMost)
{
    const QList<QRect> monitors = {QRect(0, 0, 800, 600), QRect(800, 0, 1920, 1080)};
    const QRect defaultRect(QPoint(0, 0), QPoint(1305, 1023));
    const struct
    {
        QRect stored;
        QRect fitted;
    } cases[] = {
        {QRect(0, 0, 2400, 1800), QRect(800, 0, 1920, 1080)},       // larger than every screen
        {QRect(0, 0, 900, 700), QRect(0, 0, 800, 600)},             // larger than its screen
        {QRect(700, 100, 1000, 500), QRect(800, 100, 1000, 500)},   // mostly on the second screen
        {QRect(100, 100, 100, 100), QRect(100, 100, 440, 280)},     // below the minimum size
        {QRect(-50000, -50000, 400, 300), QRect(1107, 28, 1306, 1024)}, // off every screen: the default, centred
    };
    for (const auto& c : cases) {
        CIni ini("test");
        sWindowPlacement stored;
        stored.showCmd = SW_SHOWNORMAL;
        stored.SetNormalRect(c.stored);
        ini.WriteBinary("Settings", "Winpos", stored.ToBytes());
        const sWindowPlacement p = LoadWindowPlacement(ini, "Settings", "Winpos", defaultRect, QSize(440, 280), monitors);
        EXPECT_EQ(p.NormalRect(), c.fitted) << c.stored.x() << "," << c.stored.width();
    }
}

TEST_F(SettingsTest, MachineWideLanguageReplacesTheLocaleDefault)
{
    {
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval");
        machine.setValue("settings/Sprache", 0);
    }
    EXPECT_EQ(0, DefaultLanguageIndex());
    {
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval");
        machine.setValue("settings/Sprache", 3);
    }
    EXPECT_EQ(3, DefaultLanguageIndex());
}

} // namespace
