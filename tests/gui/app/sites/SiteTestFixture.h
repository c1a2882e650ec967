#pragma once
// Site dialogs work on the application's settings folder: each test gets a folder of its
// own and answers the message boxes from a list (Yes once the list is empty).
#include "gui/app/QuorvalentApp.h"
#include "support/MessageBoxCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SiteTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousDir = theApp.GetSettingsDir();
        theApp.SetSettingsDir(m_dir.path());
    }
    void TearDown() override { theApp.SetSettingsDir(m_previousDir); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }

    CMessageBoxCapture boxes{IDYES};

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};
