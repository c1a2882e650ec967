#include "core/app/crash/CrashReportIni.h"
#include "CrashReportDialog.h"
#include "CrashReportFiles.h"
#include "support/IsolatedSettings.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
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
    ASSERT_TRUE(WriteCrashReportIniFile(dir.path(), settings, dir.filePath(QStringLiteral("Nord.xml"))));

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
    const QStringList written = SaveCrashReport(info, out);
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({"ERRORLOG.TXT", "quorvalent.conf", "usrlist.xml"}));
    EXPECT_EQ(written.size(), 3);
    QFile copied(out + QStringLiteral("/quorvalent.conf"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    const QByteArray sent = copied.readAll();
    EXPECT_FALSE(sent.contains("pbkdf2"));
    EXPECT_FALSE(sent.contains("0123456789abcdef"));
    EXPECT_FALSE(sent.contains("fedcba9876543210"));

    // The window lists only the files that exist.
    CCrashReportDialog dialog(QStringLiteral("quorvalent"), dir.path());
    const auto* list = dialog.findChild<QListWidget*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 2);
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
