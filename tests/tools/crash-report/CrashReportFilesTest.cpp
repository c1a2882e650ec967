#include "core/app/crash/CrashFolder.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/util/ErrorText.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"
#include "CrashReportDialog.h"
#include "CrashReportFiles.h"
#include "support/IsolatedSettings.h"
#include "support/NotAFile.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

const QByteArray SETTINGS = "[Settings]\nPasswordDigestConfigurator=0123456789abcdef0123456789abcdef\nSprache=1\n"
                            "PasswordDigestExpert = fedcba9876543210fedcba9876543210\n\n"
                            "[passwords]\nanna=E$pbkdf2$abc\nbert=O$pbkdf2$def\n\n[lastselecteddirs]\ntvk=/home/u\n";

TEST(CrashReportFiles, PasswordsAndLevelDigestsAreLeftOutOfTheSettings)
{
    EXPECT_EQ(RemoveSecretSettings(SETTINGS), "[Settings]\nSprache=1\n\n[lastselecteddirs]\ntvk=/home/u\n");
    EXPECT_EQ(RemoveSecretSettings("[Passwords]\na=b"), "");
    EXPECT_EQ(RemoveSecretSettings("[Settings]\na=b"), "[Settings]\na=b");
}

TEST(CrashReportFiles, ReportHoldsTheExistingFilesAndTheFilteredSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("quorvalent.conf"));
    WriteText(settings, SETTINGS);
    WriteText(dir.filePath(QStringLiteral("ERRORLOG.TXT")), QByteArray("\xFF\xFE" "a\0b\0", 6));
    WriteText(dir.filePath(QStringLiteral("usrlist.xml")), "<lists/>");
    WriteText(dir.filePath(QLatin1String(CRASH_INI_NAME)),
              CrashReportIniText(dir.path(), settings, dir.filePath(QStringLiteral("Nord.xml"))));

    sCrashReportInfo info;
    ASSERT_TRUE(ReadCrashReportInfo(dir.path(), info));
    EXPECT_EQ(info.settingsFile, settings);
    ASSERT_EQ(info.attachments.size(), 6u);
    EXPECT_EQ(info.attachments[0].path, dir.filePath(QStringLiteral("CRASH.DMP")));
    EXPECT_EQ(info.attachments[1].description, QStringLiteral("Crash log"));
    EXPECT_EQ(info.attachments[5].path, dir.filePath(QStringLiteral("Nord.xml")));
    EXPECT_EQ(info.address, QLatin1String(CRASH_SERVICE_ADDRESS));
    EXPECT_EQ(ReadCrashLog(dir.filePath(QStringLiteral("ERRORLOG.TXT"))), QStringLiteral("ab"));

    const QString out = dir.filePath(QStringLiteral("report"));
    QStringList refused;
    const QStringList written = SaveCrashReport(info, out, {}, refused);
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({"ERRORLOG.TXT", "quorvalent.conf", "usrlist.xml"}));
    EXPECT_EQ(written.size(), 3);
    EXPECT_TRUE(refused.isEmpty());
    // Saved into the program's settings folder, its own files there stay as they are.
    const QString settingsFolder = dir.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    QFile lists(settingsFolder + QStringLiteral("/usrlist.xml"));
    ASSERT_TRUE(lists.open(QIODevice::WriteOnly) && lists.write("mine") == 4);
    lists.close();
    EXPECT_EQ(SaveCrashReport(info, settingsFolder, {settingsFolder, {}, {}}, refused).size(), 2);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(settingsFolder + QStringLiteral("/usrlist.xml"))) << refused[0].toStdString();
    ASSERT_TRUE(lists.open(QIODevice::ReadOnly));
    EXPECT_EQ(lists.readAll(), "mine");
    QFile copied(out + QStringLiteral("/quorvalent.conf"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    const QByteArray sent = copied.readAll();
    EXPECT_FALSE(sent.contains("pbkdf2"));
    EXPECT_FALSE(sent.contains("0123456789abcdef"));
    EXPECT_FALSE(sent.contains("fedcba9876543210"));

    // The window lists only the files that exist: the settings, the log and the lists.
    CCrashReportDialog dialog(QStringLiteral("quorvalent"), dir.path());
    const auto* list = dialog.findChild<QListWidget*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 3);
}

// What a test puts at a file of the report: a pipe, a link to a device, to a terminal, to a
// file whose size says 0 and whose reading never ends, a folder, a link that leads nowhere.
enum class eReportNoFile { Pipe, DevZeroLink, TerminalLink, EndlessLink, Folder, DanglingLink };

struct sReportNoFile
{
    const char* what;
    eReportNoFile kind;
};

constexpr sReportNoFile kReportNoFiles[] = {
    {"a pipe without a writer", eReportNoFile::Pipe},
    {"a link to /dev/zero", eReportNoFile::DevZeroLink},
    {"a link to a terminal", eReportNoFile::TerminalLink},
    {"a link to /proc/self/pagemap", eReportNoFile::EndlessLink},
    {"a folder", eReportNoFile::Folder},
    {"a link that leads nowhere", eReportNoFile::DanglingLink},
};

// The reason the window gives for it, as the door words it, for a file of the limit.
QString ReportReason(eReportNoFile kind, qint64 maxBytes)
{
    switch (kind) {
    case eReportNoFile::Pipe:
    case eReportNoFile::DevZeroLink:
    case eReportNoFile::TerminalLink: return LoadLangString(IDS_NOT_A_REGULAR_FILE);
    case eReportNoFile::EndlessLink: return FileSizeText(maxBytes);
    case eReportNoFile::Folder: return FileErrorText(EISDIR);
    case eReportNoFile::DanglingLink: return FileErrorText(ENOENT);
    }
    return {};
}

// Each file the report program reads, as the crash folder holds it.
struct sReportFile
{
    const char* name;
    // Where the window tells that it was not read: the log's box, or the list of files.
    bool inLogBox;
    // A file that is not there is no file of the report and no refusal.
    bool toldWhenMissing;
    qint64 maxBytes;
};

constexpr sReportFile kReportFiles[] = {
    {CRASH_INI_NAME, false, true, CRASH_INI_MAX_BYTES},
    {"quorvalent.conf", false, false, CRASH_ATTACHMENT_MAX_BYTES},
    {CRASH_LOG_NAME, true, true, CRASH_ATTACHMENT_MAX_BYTES},
    {CRASH_DUMP_NAME, false, false, CRASH_ATTACHMENT_MAX_BYTES},
    {"usrlist.xml", false, false, CRASH_ATTACHMENT_MAX_BYTES},
};

// Every file the crash-report program reads (its description, the settings, the log and each
// file of the report) at a name that leads to no file it may read: the window shows, within a
// second and without the memory a device or an endless file would take, the file is refused
// with its reason, and the saved report holds the other files.
TEST(CrashReportFiles, EachFileThatIsNoFileIsRefusedWithItsReasonAndTheWindowShows)
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_TRUE(grantpt(terminal) == 0 && unlockpt(terminal) == 0 && ptsname(terminal));
    const QString device = QFile::decodeName(ptsname(terminal));
    for (const sReportFile& file : kReportFiles) {
        for (const sReportNoFile& c : kReportNoFiles) {
            SCOPED_TRACE(std::string(file.name) + ", " + c.what);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString settings = dir.filePath(QStringLiteral("quorvalent.conf"));
            WriteText(dir.filePath(QLatin1String(CRASH_INI_NAME)), CrashReportIniText(dir.path(), settings, {}));
            WriteText(settings, SETTINGS);
            WriteText(dir.filePath(QLatin1String(CRASH_LOG_NAME)), QByteArray("\xFF\xFE" "a\0b\0", 6));
            WriteText(dir.filePath(QLatin1String(CRASH_DUMP_NAME)), "QVCRASH1");
            WriteText(dir.filePath(QStringLiteral("usrlist.xml")), "<lists/>");
            const QString path = dir.filePath(QLatin1String(file.name));
            const QByteArray name = QFile::encodeName(path);
            ASSERT_TRUE(QFile::remove(path));
            switch (c.kind) {
            case eReportNoFile::Pipe: ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, path)); break;
            case eReportNoFile::DevZeroLink: ASSERT_TRUE(MakeNotAFile(eNotAFile::DevZeroLink, path)); break;
            case eReportNoFile::EndlessLink: ASSERT_TRUE(MakeNotAFile(eNotAFile::EndlessLink, path)); break;
            case eReportNoFile::Folder: ASSERT_TRUE(MakeNotAFile(eNotAFile::Folder, path)); break;
            case eReportNoFile::TerminalLink: ASSERT_EQ(symlink(QFile::encodeName(device).constData(), name.constData()), 0); break;
            case eReportNoFile::DanglingLink: ASSERT_EQ(symlink("nowhere", name.constData()), 0); break;
            }

            bool shown = false;
            QStringList listed;
            QString logText;
            QStringList saved;
            ReadWithin(QString::fromLatin1(c.what), 1000, false, c.kind == eReportNoFile::Pipe ? path : QString(), [&] {
                // As the program's main does: the description, the language, the window.
                sCrashReportInfo info;
                ReadCrashReportInfo(dir.path(), info);
                CrashReportLanguage(info);
                CCrashReportDialog dialog(QStringLiteral("quorvalent"), dir.path());
                dialog.show();
                shown = dialog.isVisible();
                const auto* list = dialog.findChild<QListWidget*>();
                for (int row = 0; list && row < list->count(); ++row)
                    listed << list->item(row)->text();
                if (const auto* log = dialog.findChild<QPlainTextEdit*>())
                    logText = log->toPlainText();
                QStringList refused;
                saved = SaveCrashReport(info, dir.filePath(QStringLiteral("report")), {}, refused);
            });
            EXPECT_TRUE(shown);
            const bool missing = c.kind == eReportNoFile::DanglingLink;
            const QString told = file.inLogBox ? logText : listed.filter(QLatin1String(file.name)).join(u'\n');
            if (!missing || file.toldWhenMissing) {
                EXPECT_TRUE(told.contains(ReportReason(c.kind, file.maxBytes))) << told.toStdString();
            } else {
                EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            }
            const QStringList savedNames = QDir(dir.filePath(QStringLiteral("report"))).entryList(QDir::Files);
            EXPECT_FALSE(savedNames.contains(QLatin1String(file.name)));
            if (QLatin1String(file.name) != QLatin1String(CRASH_INI_NAME)) {
                EXPECT_GE(saved.size(), 3) << saved.join(u' ').toStdString();
            }
        }
    }
    close(terminal);
}

TEST(CrashReportFiles, TheLanguageIsTheOneTheProgramRanIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    IsolateSettings(dir.filePath(QStringLiteral("user")), dir.filePath(QStringLiteral("system")));
    {
        // The machine-wide default, which the program takes while it has stored none.
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval");
        machine.setValue("settings/Sprache", 3);
    }
    const struct
    {
        const char* name;
        QByteArray settings;
        int language;
    } cases[] = {
        {"stored", "[Settings]\nSprache=2\n", 2},
        {"stored German", "[Settings]\nSprache=0\n", 0},
        {"none stored yet", "[Settings]\nTooltips=1\n", 3},
        {"no settings file", QByteArray(), 3},
    };
    for (const auto& c : cases) {
        sCrashReportInfo info;
        if (!c.settings.isEmpty()) {
            info.settingsFile = dir.filePath(QStringLiteral("%1.conf").arg(QLatin1String(c.name)));
            WriteText(info.settingsFile, c.settings);
        }
        EXPECT_EQ(CrashReportLanguage(info), c.language) << c.name;
    }
}

} // namespace
