/*
 * Tests the application core on temporary folders: file names, program and user folders, CSV
 * conventions, language switching and saving to a full disk. CCountingCore lets a test choose the
 * folders, open the store and count language broadcasts. Language table and clock are shared by
 * the process, so the fixture resets both after each test, and it captures message boxes. Tests
 * that open the store call IsolateSettings first, to keep it within their own folder.
 */
#include "core/app/AppCore.h"
#include "core/app/ProgramSettings.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/LangStrings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/IsolatedSettings.h"
#include "support/MessageBoxCapture.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"

namespace {

// Creates the parent folders too. A failed ASSERT leaves only this helper; the calling test
// records the failure and runs on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// An application core whose broadcasts are counted and whose folders a test chooses.
class CCountingCore : public CAppCore
{
public:
    // Replaces the real broadcast, so no frame windows are needed; other messages are ignored.
    void SendMessageToAllFrames(unsigned message, std::uintptr_t, std::intptr_t) override
    {
        if (message == WM_APP_LANGUAGE_CHANGED)
            ++languageBroadcasts;
    }
    void SetFolders(const QString& executable, const QString& program, const QString& settings)
    {
        m_executableDir = executable;
        m_programDir = program;
        m_settingsDir = settings;
    }
    // Separate from the constructor because many tests need no store, and those that do must
    // redirect the settings first.
    void OpenStore() { m_ini = std::make_unique<CIni>("test"); }
    int languageBroadcasts = 0;
};

class AppCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Both outlive the test object; a fixed clock or a loaded table would otherwise leak into
        // the next test.
        UnloadLanguageTable();
        Clock::Release();
    }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
};

TEST_F(AppCoreTest, DatedFileNamesCountUp)
{
    // The fixed date makes the names predictable: day without leading zero, English month,
    // two-digit year, hence "5Mar27".
    Clock::SetFixed(QDateTime(QDate(2027, 3, 5), QTime(10, 0)));
    CCountingCore core;
    const QString dir = m_dir.path();
    const QString first = core.MakeNewFileName({}, "log", {}, "csv", dir).Path();
    EXPECT_EQ(dir + "/log_5Mar27.csv", first);
    // Asking for a name creates no file, so the test has to; only an existing file makes the next
    // call count up to "_1".
    Touch(first);
    // The extension may come with or without its dot.
    const QString second = core.MakeNewFileName({}, "log", {}, ".csv", dir).Path();
    EXPECT_EQ(dir + "/log_5Mar27_1.csv", second);
    Touch(second);
    EXPECT_EQ(dir + "/log_5Mar27_2.csv", core.MakeNewFileName({}, "log", {}, "csv", dir).Path());
    EXPECT_EQ(core.MakeNewFileName("a", "b", "c", ".pdf", dir).Path(), core.MakeNewFileName("a", "b", "c", "pdf", dir).Path());
    // The pieces join as "a" + "b" + "_" + date + "c", then the extension.
    EXPECT_EQ(dir + "/ab_5Mar27c.pdf", core.MakeNewFileName("a", "b", "c", "pdf", dir).Path());
    EXPECT_EQ("12Dec26", FileNameDatePart(QDateTime(QDate(2026, 12, 12), QTime(0, 0))));
}

// Three stages that build on each other: the table nowhere, only in the parent, then in both. The
// order of the Touch calls is therefore part of the test.
TEST_F(AppCoreTest, ProgramFolderIsWhereTheErrorTableIs)
{
    const QString exe = m_dir.path() + "/bin";
    QDir().mkpath(exe);
    EXPECT_EQ(exe, FindProgramDir(exe)); // neither holds it
    Touch(m_dir.path() + "/fehtab.csv");
    EXPECT_EQ(m_dir.path(), FindProgramDir(exe)); // only the parent
    Touch(exe + "/fehtab.csv");
    EXPECT_EQ(exe, FindProgramDir(exe)); // beside the executable wins
}

TEST_F(AppCoreTest, CsvConventionsFollowTheOptions)
{
    CCountingCore core;
    // A fresh core shows the defaults, semicolon and point; the two options then turn them into
    // tab and comma.
    EXPECT_EQ(QChar(';'), core.GetCsvSeparator());
    EXPECT_EQ(QChar('.'), core.GetCsvDecimalPoint());
    core.Settings().csvTrennzeichen = true;
    core.Settings().csvDezimalpunkt = true;
    EXPECT_EQ(QChar('\t'), core.GetCsvSeparator());
    EXPECT_EQ(QChar(','), core.GetCsvDecimalPoint());
    EXPECT_EQ(65001, core.GetCsvCodePage());
}

TEST_F(AppCoreTest, UserDataFolderChecks)
{
    CCountingCore core;
    // An empty path and a plain file are refused.
    EXPECT_FALSE(core.SetUserDataDir({}));
    const QString file = m_dir.path() + "/file";
    Touch(file);
    EXPECT_FALSE(core.SetUserDataDir(file));
    EXPECT_FALSE(CAppCore::IsUsableFolder(file));
    // The folder does not exist yet, which is no reason to refuse it.
    EXPECT_TRUE(CAppCore::IsUsableFolder(m_dir.path() + "/new"));
    // The trailing slash is dropped, as the comparison below shows.
    EXPECT_TRUE(core.SetUserDataDir(m_dir.path() + "/new/"));
    EXPECT_EQ(m_dir.path() + "/new", core.GetUserDataDir());
}

TEST_F(AppCoreTest, RememberedFoldersMustExist)
{
    IsolateSettings(m_dir.path() + "/config");
    CCountingCore core;
    core.OpenStore();
    ASSERT_TRUE(core.SetUserDataDir(m_dir.path() + "/docs"));
    // Nothing is remembered under this key yet, so the user-data folder answers.
    EXPECT_EQ(m_dir.path() + "/docs", core.GetRememberedFolder("RecordCsv"));
    // A remembered folder that does not exist is passed over in favour of the user-data folder.
    core.RememberFolder("RecordCsv", m_dir.path() + "/missing");
    EXPECT_EQ(m_dir.path() + "/docs", core.GetRememberedFolder("RecordCsv"));
    core.RememberFolder("RecordCsv", m_dir.path());
    EXPECT_EQ(m_dir.path(), core.GetRememberedFolder("RecordCsv"));
    // Each key stands alone: the folder just stored for RecordCsv does not show up here.
    EXPECT_EQ(m_dir.path() + "/docs", core.GetRememberedFolder("RawDataBin"));

    // File dialogs without a key start in the user-data folder, or in the last chosen one.
    EXPECT_EQ(core.GetFileDialogFolder(QString()), m_dir.path() + "/docs");
    // Takes the path of the chosen file and remembers its folder under the key.
    core.RememberFileDialogFolder(m_dir.path() + "/chart.jpg", "RecordCsv");
    EXPECT_EQ(core.GetFileDialogFolder(QString()), m_dir.path() + "/docs");
    EXPECT_EQ(core.GetFileDialogFolder("RecordCsv"), m_dir.path());
    // Switching the option on afterwards is enough, because the last chosen folder was noted while
    // it was still off.
    core.Settings().rememberUdLast = true;
    EXPECT_EQ(core.GetFileDialogFolder(QString()), m_dir.path());
}

// A file dialog without a key of its own keeps its last folder in memory only: the settings
// file gets no key for it, where an empty key became "lastselecteddirs" in [General].
TEST_F(AppCoreTest, AFileDialogWithoutAKeyWritesNoFolderIntoTheSettings)
{
    IsolateSettings(m_dir.path() + "/config");
    CCountingCore core;
    core.OpenStore();
    ASSERT_TRUE(core.SetUserDataDir(m_dir.path() + "/docs"));
    core.Settings().rememberUdLast = true;
    QDir().mkpath(m_dir.path() + "/chosen");
    // Both ways of remembering a folder are tried with an empty key.
    core.RememberFileDialogFolder(m_dir.path() + "/chosen/chart.csv", {});
    core.RememberFolder({}, m_dir.path() + "/chosen");
    EXPECT_EQ(core.GetFileDialogFolder(QString()), m_dir.path() + "/chosen");
    // Writes pending changes out, so that the file read below holds everything the store would
    // keep.
    ASSERT_TRUE(core.GetIni()->Flush());
    QFile file(core.GetIni()->FileName());
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    EXPECT_FALSE(written.contains("lastselecteddirs")) << written.toStdString();
    // Looking for the folder's name as well catches an entry written under some other key.
    EXPECT_FALSE(written.contains("chosen")) << written.toStdString();
}

// The store opens before the language of the settings is known: the line that says the
// organisation's file was left out comes once that language is set, and in it.
TEST_F(AppCoreTest, TheOrganisationFilesNoteIsWrittenInTheStoredLanguage)
{
    const QString exe = m_dir.path();
    QDir().mkpath(exe + "/lang/en_US");
    QFile table(exe + "/lang/en_US/util.tsv");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The first %s takes the path, the second the reason.
    table.write("39601\tThe file %s could not be read: %s.\n");
    table.close();
    IsolateSettings(exe + "/config");
    {
        // Stores language 1, English, and closes this store at the end of the scope, before the
        // core opens its own.
        CIni ini("test");
        sProgramSettings stored;
        stored.language = 1;
        stored.Save(ini);
        ASSERT_TRUE(ini.Flush());
    }
    ASSERT_TRUE(QDir().mkpath(exe + "/config/Xov.conf")); // a folder, which the door refuses

    // Static because a Qt message handler is a plain function pointer, so the lambda can capture
    // nothing; cleared in case the test runs more than once in a process.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        lines << text;
    });
    CCountingCore core;
    core.SetFolders(exe, exe, exe + "/settings");
    // Starts in German while the stored language is English: a note written as early as OpenStore
    // would come out in German.
    core.SetLanguage(0);
    core.OpenStore();
    core.LoadSettings();
    // Put back before the checks, since a failing ASSERT returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(before);
    EXPECT_EQ(core.GetLanguageCode(), "en");
    // One line exactly: the note is neither lost nor repeated.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("The file " + exe + "/config/Xov.conf could not be read: ")) << lines[0].toStdString();
}

TEST_F(AppCoreTest, LanguageSwitchReloadsTextsAndBroadcastsOncePerChange)
{
    const QString exe = m_dir.path();
    QDir().mkpath(exe + "/lang/en_US");
    QFile table(exe + "/lang/en_US/app.tsv");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // Only text 954 is translated, so another id shows the fallback to German.
    table.write("954\tCancel\n");
    table.close();
    CCountingCore core;
    core.SetFolders(exe, exe, exe + "/settings");

    core.SetLanguage(0);
    // This folder has no German table, yet the German text is there.
    EXPECT_EQ("Abbrechen", LoadLangString(954));
    EXPECT_EQ("de", core.GetLanguageCode());
    EXPECT_EQ(2, core.GetClockType());
    core.SetLanguage(1);
    EXPECT_EQ("Cancel", LoadLangString(954));
    EXPECT_EQ("USM", LoadLangString(756)); // only in German: falls back
    EXPECT_EQ(QChar('.'), RuntimeLocale().decimalPoint);
    EXPECT_EQ(1, core.GetClockType());
    EXPECT_EQ(1033, core.GetLocaleId());
    core.SetLanguage(1); // no change: nothing happens
    // One for the first SetLanguage(0), one for the switch to English, none for the repeated call.
    EXPECT_EQ(2, core.languageBroadcasts);
    core.SetLanguage(0);
    EXPECT_EQ("Abbrechen", LoadLangString(954));
    core.SetLanguage(1);
    EXPECT_EQ("Cancel", LoadLangString(954));
    // Two more real changes, back to German and again to English, bring the count from 2 to 4.
    EXPECT_EQ(4, core.languageBroadcasts);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(AppCoreTest, MissingLanguageTableWarnsOnceAndKeepsGerman)
{
    CCountingCore core;
    // The temporary folder holds no language tables at all.
    core.SetFolders(m_dir.path(), m_dir.path(), m_dir.path());
    core.SetLanguage(0);
    // The failed load shows one box naming the folder; the texts stay German although the language
    // code becomes "ru".
    core.SetLanguage(2);
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_EQ("couldn't load " + m_dir.path() + "/lang/ru_RU", m_boxes.texts[0]);
    EXPECT_EQ("Abbrechen", LoadLangString(954));
    EXPECT_EQ(QChar(','), RuntimeLocale().decimalPoint);
    EXPECT_EQ("ru", core.GetLanguageCode());
    EXPECT_EQ(2, core.languageBroadcasts); // the switch itself still happens
}

TEST_F(AppCoreTest, LanguageDependentPaths)
{
    CCountingCore core;
    // These folders need not exist, because the first checks only compare the paths put together
    // from them.
    core.SetFolders("/x", "/p", "/s");
    EXPECT_EQ("/p/fehtab.csv", core.GetErrorTablePath(0));
    // German and English share one error table, and the unknown language 9 gets it too.
    EXPECT_EQ(core.GetErrorTablePath(0), core.GetErrorTablePath(1));
    EXPECT_EQ("/p/fehtab.csv", core.GetErrorTablePath(9));
    EXPECT_EQ("/p/fehtab_ru.csv", core.GetErrorTablePath(2));
    EXPECT_EQ("/p/fehtab_pl.csv", core.GetErrorTablePath(3));
    EXPECT_EQ("/p/fehtab_es.csv", core.GetErrorTablePath(4));
    // No language has been set yet, and the core answers as German.
    EXPECT_EQ("/s/Workflows_de", core.GetWorkflowDir());
    // Only the executable folder becomes real, as the language tables are looked for there;
    // program and settings folders stay made up.
    core.SetFolders(m_dir.path(), "/p", "/s");
    QDir().mkpath(m_dir.path() + "/lang/en_US");
    Touch(m_dir.path() + "/lang/en_US/app.tsv");
    core.SetLanguage(1);
    EXPECT_EQ("/p/Doku_en/Quorvalent_en.pdf", core.GetManualPath());
    Touch(m_dir.path() + "/lang/pl_PL/app.tsv");
    core.SetLanguage(3); // no Polish manual: the English one
    EXPECT_EQ("/s/Workflows_pl", core.GetWorkflowDir());
    EXPECT_EQ("/p/Doku_en/Quorvalent_en.pdf", core.GetManualPath());
    // The argument becomes a suffix of the file name, and the fallback to English still applies.
    EXPECT_EQ("/p/Doku_en/Quorvalent_en_printing.pdf", core.GetManualPath("printing"));
}

// A save on a full disk keeps the file and says so; file dialogs that remember the folder they
// remember already write nothing, so no box comes before them; and with room again the
// settings are saved, the one that failed among them.
TEST_F(AppCoreTest, SettingsThatCannotBeSavedAreKeptTheUserIsToldAndTheyAreSavedWithRoomAgain)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    IsolateSettings(disk.Path("config"));
    CMessageBoxCapture boxes;
    CCountingCore core;
    core.OpenStore();
    core.Settings().startScreen = 2;
    core.RememberFolder("RecordCsv", m_dir.path());
    // Saves once with room, to have a good file to compare with after the failed save.
    core.SaveSettings();
    ASSERT_TRUE(boxes.texts.isEmpty());
    const QString path = core.GetIni()->FileName();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    disk.Fill();
    core.Settings().startScreen = 3;
    // This save fails: the file must keep its old bytes, and exactly one box must appear.
    core.SaveSettings();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    ASSERT_EQ(boxes.texts.size(), 1);
    // The message is German because the test sets no language.
    EXPECT_TRUE(boxes.texts[0].startsWith("Die Datei " + path + " konnte nicht gespeichert werden"))
        << boxes.texts[0].toStdString();
    // The same folder was remembered under this key before the disk filled up, so neither call has
    // anything new to write and the box count stays at one.
    core.RememberFileDialogFolder(m_dir.path() + "/chart.csv", "RecordCsv");
    core.RememberFolder("RecordCsv", m_dir.path());
    EXPECT_EQ(boxes.texts.size(), 1);
    disk.Free();
    // No setting changes between the failed save and this one, so the value 3 can reach the file
    // only if the core kept it.
    core.SaveSettings();
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Startmaske=3"));
}

// The save as the program ends offers to try again: once the user has made room, Retry
// saves what the failed one could not. The box says that Cancel loses the session's
// settings, where it said only that the file could not be saved.
TEST_F(AppCoreTest, AFailedSaveAtTheEndIsTriedAgainOnRetry)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    IsolateSettings(disk.Path("config"));
    CMessageBoxCapture boxes;
    CCountingCore core;
    core.OpenStore();
    // Creates the file while there is room; a box here would spoil the count below.
    core.SaveSettings();
    ASSERT_TRUE(boxes.texts.isEmpty());
    disk.Fill();
    core.Settings().startScreen = 3;
    // Plays the user: makes room while the box is open, then answers Retry. The space appears only
    // now, so the first attempt is bound to fail.
    boxes.onBox = [&disk] {
        disk.Free();
        return IDRETRY;
    };
    core.SaveSettings();
    // A single box shows that the second attempt went through; another failure would have asked
    // again.
    ASSERT_EQ(boxes.types.size(), 1);
    // The mask leaves only the button set, so the icon does not matter.
    EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, unsigned(MB_RETRYCANCEL));
    // Cancel has the focus, as in every box: the box says what it costs.
    EXPECT_TRUE(boxes.texts[0].endsWith("\n\nWiederholen speichert noch einmal. Abbrechen beendet das Programm ohne "
                                        "die Einstellungen dieser Sitzung, die dann verloren sind."))
        << boxes.texts[0].toStdString();
    QFile file(core.GetIni()->FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The changed value is in the file although SaveSettings was called only once after the
    // change.
    EXPECT_TRUE(file.readAll().contains("Startmaske=3"));
}

} // namespace
