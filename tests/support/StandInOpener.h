#pragma once
// A stand-in for the desktop's opener (xdg-open), first on PATH while it lives, in place of
// the tests' catcher (TestMain): it notes what it was given, holds on while a viewer would
// be open if asked to, and ends with the given exit status (0 opened, 3 "no method
// available", 4 "action failed"). NO_OPENER leaves no opener on PATH at all.
#include "core/util/DefaultApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class CStandInOpener
{
public:
    static constexpr int NO_OPENER = -1;

    explicit CStandInOpener(int exitStatus, bool holdUntilReleased = false)
        : m_path(qgetenv("PATH")), m_catcher(SetUrlCatcher(nullptr))
    {
        if (exitStatus != NO_OPENER) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
            (void)script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/opened\"\n");
            if (holdUntilReleased)
                script.write("while [ ! -e \"${0%/*}/released\" ]; do sleep 0.05; done\n");
            script.write("exit " + QByteArray::number(exitStatus) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray own = QFile::encodeName(m_dir.path());
        qputenv("PATH", exitStatus == NO_OPENER ? own : own + ':' + m_path);
    }
    ~CStandInOpener()
    {
        qputenv("PATH", m_path);
        SetUrlCatcher(m_catcher);
    }
    CStandInOpener(const CStandInOpener&) = delete;
    CStandInOpener& operator=(const CStandInOpener&) = delete;

    // What the opener was given, one argument a line.
    QStringList Opened() const
    {
        QFile file(m_dir.filePath(QStringLiteral("opened")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    void Release() const { (void)QFile(m_dir.filePath(QStringLiteral("released"))).open(QIODevice::WriteOnly); }

    // Whether every opener the program started has ended and its end was taken in.
    static bool AllEnded()
    {
        return QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    UrlCatcher m_catcher;
};
