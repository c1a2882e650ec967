// "BodyDataSettings.xml": the defaults of a first use, what a file gives and what it
// cannot, a damaged file kept aside before the settings are saved over it, and a file
// another program saved followed with this program's own changes kept.
#include "core/app/AppCore.h"
#include "core/config/vectorparam/VectorParamSettings.h"
#include "support/QtPrinters.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VectorParamSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settingsDir.isValid() && m_userData.isValid());
        m_oldSettings = AppCore()->GetSettingsDir();
        m_oldUserData = AppCore()->GetUserDataDir();
        AppCore()->SetSettingsDir(m_settingsDir.path());
        ASSERT_TRUE(AppCore()->SetUserDataDir(m_userData.path()));
    }

    void TearDown() override
    {
        AppCore()->SetSettingsDir(m_oldSettings);
        AppCore()->SetUserDataDir(m_oldUserData);
    }

    QString File() const { return QDir(m_settingsDir.path()).filePath("BodyDataSettings.xml"); }

    void Write(const QByteArray& contents) const
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_settingsDir, m_userData;
    QString m_oldSettings, m_oldUserData;
};

TEST_F(VectorParamSettingsTest, WhatAFileGives)
{
    const QString user = m_userData.path();
    struct sCase
    {
        const char* why;
        QByteArray contents; // null: no file
        QString base;
        int depth;
        QString last, docu, param;
        bool damaged;
    };
    const sCase cases[] = {
        {"no file: the defaults", QByteArray(), user, 3, user, user, user, false},
        {"every element", "<BodyDataSettings><BodyData_baseDir>/b</BodyData_baseDir><BodyData_baseDirDepth>2"
                          "</BodyData_baseDirDepth><BodyData_dir>/b/x</BodyData_dir><Docu_baseDir>/d</Docu_baseDir>"
                          "<Param_baseDir>/p</Param_baseDir></BodyDataSettings>",
         "/b", 2, "/b/x", "/d", "/p", false},
        {"empty and missing folders are the user-data folder, a missing depth stays as it was",
         "<BodyDataSettings><BodyData_baseDir></BodyData_baseDir><Docu_baseDir/></BodyDataSettings>", user, 5, user,
         user, user, false},
        {"a depth the settings dialog does not offer stays", "<BodyDataSettings><BodyData_baseDirDepth>7"
                                                             "</BodyData_baseDirDepth></BodyDataSettings>",
         user, 7, user, user, user, false},
        {"a foreign root is ignored", "<isp><BodyData_baseDir>/b</BodyData_baseDir></isp>", user, 3, user, user, user,
         true},
        {"a broken file gives the defaults", "<BodyDataSettings><BodyData_baseDir>/b</Body", user, 3, user, user, user,
         true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(File());
        if (!c.contents.isNull())
            Write(c.contents);
        CVectorParamSettings settings;
        settings.depth = 5;
        settings.baseDir = "/before";
        settings.Load();
        EXPECT_EQ(settings.baseDir, c.base);
        EXPECT_EQ(settings.depth, c.depth);
        EXPECT_EQ(settings.lastBodyDataDir, c.last);
        EXPECT_EQ(settings.docuDir, c.docu);
        EXPECT_EQ(settings.paramDir, c.param);
        EXPECT_EQ(settings.WasFileDamaged(), c.damaged);
    }
}

TEST_F(VectorParamSettingsTest, AFirstUseSavesItsDefaultsInTheirOrder)
{
    CVectorParamSettings settings;
    settings.Load();
    EXPECT_FALSE(QFile::exists(File()));
    QString aside;
    ASSERT_TRUE(settings.Save({}, &aside));
    EXPECT_TRUE(aside.isEmpty());
    const QString user = m_userData.path();
    EXPECT_EQ(Read(File()), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BodyDataSettings>\n"
                                           "  <BodyData_baseDir>%1</BodyData_baseDir>\n"
                                           "  <BodyData_baseDirDepth>3</BodyData_baseDirDepth>\n"
                                           "  <BodyData_dir>%1</BodyData_dir>\n  <Docu_baseDir>%1</Docu_baseDir>\n"
                                           "  <Param_baseDir>%1</Param_baseDir>\n</BodyDataSettings>\n")
                                .arg(user)
                                .toUtf8());
    const sRunResult lint = RunProgram("xmllint", {"--noout", File()});
    EXPECT_EQ(lint.exitCode, 0) << lint.Transcript();

    // The last window closed wins.
    CVectorParamSettings first, second;
    first.Load();
    second.Load();
    first.depth = 1;
    second.depth = 4;
    ASSERT_TRUE(second.Save());
    ASSERT_TRUE(first.Save());
    CVectorParamSettings again;
    again.Load();
    EXPECT_EQ(again.depth, 1);
}

TEST_F(VectorParamSettingsTest, ADamagedFileIsKeptAsideNumberedBeforeTheSave)
{
    Write("<BodyDataSettings><BodyData_baseDir>/b</Body");
    QFile earlier(File() + ".damaged");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier copy");
    earlier.close();

    CVectorParamSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.WasFileDamaged());
    // Loading alone touches nothing, and so does a save without a change.
    EXPECT_EQ(Read(File()), "<BodyDataSettings><BodyData_baseDir>/b</Body");
    QString aside;
    ASSERT_TRUE(settings.Save({}, &aside));
    EXPECT_TRUE(aside.isEmpty());
    EXPECT_EQ(Read(File()), "<BodyDataSettings><BodyData_baseDir>/b</Body");
    settings.depth = 4;
    ASSERT_TRUE(settings.Save({}, &aside));
    EXPECT_EQ(aside, File() + ".damaged.2");
    EXPECT_EQ(Read(aside), "<BodyDataSettings><BodyData_baseDir>/b</Body");
    EXPECT_EQ(Read(File() + ".damaged"), "an earlier copy");
    CVectorParamSettings again;
    again.Load();
    EXPECT_FALSE(again.WasFileDamaged());
    EXPECT_EQ(again.baseDir, m_userData.path());
    EXPECT_EQ(again.depth, 4);
    // Only once: the next save finds a good file.
    aside.clear();
    again.depth = 2;
    ASSERT_TRUE(again.Save({}, &aside));
    EXPECT_TRUE(aside.isEmpty());
}

// Two windows (or programs) open on a damaged file: what the first saves whole is never kept
// aside or written over by the second, which judges the file as it is at its own save.
TEST_F(VectorParamSettingsTest, ASecondWindowOnADamagedFileKeepsWhatTheFirstSaved)
{
    const QByteArray damaged = "<BodyDataSettings><BodyData_baseDir>/b</Body";
    struct sCase
    {
        const char* why;
        bool secondChangesDocu; // the second window changed another field, or nothing
    };
    for (const sCase& c : {sCase{"the second changed nothing", false}, sCase{"the second changed another field", true}}) {
        SCOPED_TRACE(c.why);
        QDir(m_settingsDir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_settingsDir.path()));
        Write(damaged);
        CVectorParamSettings a, b;
        a.Load();
        b.Load();
        ASSERT_TRUE(a.WasFileDamaged() && b.WasFileDamaged());
        a.depth = 5;
        QString aside;
        ASSERT_TRUE(a.Save({}, &aside));
        EXPECT_EQ(aside, File() + ".damaged");
        if (c.secondChangesDocu)
            b.docuDir = "/docs-of-b";
        aside.clear();
        ASSERT_TRUE(b.Save({}, &aside));
        EXPECT_TRUE(aside.isEmpty());
        EXPECT_FALSE(QFile::exists(File() + ".damaged.2"));
        EXPECT_EQ(Read(File() + ".damaged"), damaged);
        CVectorParamSettings now;
        now.Load();
        EXPECT_FALSE(now.WasFileDamaged());
        EXPECT_EQ(now.depth, 5);
        EXPECT_EQ(now.docuDir, c.secondChangesDocu ? QString("/docs-of-b") : m_userData.path());
    }
}

// Two programs (two vector parametrisation windows) change different folders: each save
// puts in only its own change, so neither is lost; a field both changed keeps the later save.
TEST_F(VectorParamSettingsTest, TwoProgramsChangingDifferentFieldsKeepBoth)
{
    CVectorParamSettings first;
    first.Load();
    ASSERT_TRUE(first.Save());
    CVectorParamSettings a, b;
    a.Load();
    b.Load();
    a.docuDir = "/docs-of-a";
    a.depth = 4;
    b.paramDir = "/params-of-b";
    b.depth = 5;
    ASSERT_TRUE(a.Save());
    ASSERT_TRUE(b.Save());
    CVectorParamSettings now;
    now.Load();
    EXPECT_EQ(now.docuDir, "/docs-of-a");
    EXPECT_EQ(now.paramDir, "/params-of-b");
    EXPECT_EQ(now.depth, 5);
    EXPECT_EQ(now.baseDir, m_userData.path());
    // A's next save without a change of its own leaves B's as they are.
    ASSERT_TRUE(a.Save());
    now.Load();
    EXPECT_EQ(now.paramDir, "/params-of-b");
    EXPECT_EQ(now.depth, 5);
}

// Another program saves its folders while a window holds the settings with a change of its
// own not yet saved: following the file takes the other's folders and keeps the own change,
// and the window's next save puts in only that change.
TEST_F(VectorParamSettingsTest, FollowingTheFileTakesTheOthersSavesAndKeepsOwnChanges)
{
    CVectorParamSettings first;
    first.Load();
    ASSERT_TRUE(first.Save());
    CVectorParamSettings window, other;
    window.Load();
    other.Load();
    window.paramDir = "/params-of-window";
    other.paramDir = "/params-of-other";
    other.docuDir = "/docs-of-other";
    other.depth = 6;
    ASSERT_TRUE(other.Save());

    window.Follow();
    EXPECT_EQ(window.paramDir, "/params-of-window");
    EXPECT_EQ(window.docuDir, "/docs-of-other");
    EXPECT_EQ(window.depth, 6);
    EXPECT_EQ(window.baseDir, m_userData.path());

    // Nothing changed here: the window takes the file as it is.
    CVectorParamSettings plain;
    plain.Load();
    other.baseDir = "/bodies-of-other";
    ASSERT_TRUE(other.Save());
    plain.Follow();
    EXPECT_EQ(plain.baseDir, "/bodies-of-other");
    EXPECT_EQ(plain.docuDir, "/docs-of-other");

    other.docuDir = "/docs-later";
    ASSERT_TRUE(other.Save());
    ASSERT_TRUE(window.Save());
    CVectorParamSettings now;
    now.Load();
    EXPECT_EQ(now.paramDir, "/params-of-window");
    EXPECT_EQ(now.docuDir, "/docs-later");
    EXPECT_EQ(now.baseDir, "/bodies-of-other");
}

} // namespace
