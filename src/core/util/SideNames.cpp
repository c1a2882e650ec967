/*
 * Makes file names that carry the process id and a running number, and deletes those left in a
 * folder by processes that have ended. RemoveGoneSideNames matches the pattern that SideName
 * writes, so the two must change together.
 */
#include "core/util/SideNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

bool IsProcessGone(qint64 pid)
{
    // Signal 0 only tests for the process. One that may not be signalled sets another errno than
    // ESRCH and so counts as running.
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

QString SideName(const QString& path, QStringView kind)
{
    static std::atomic<int> count{0};
    return path + u'.' + kind.toString() + QString::number(getpid()) + u'-' + QString::number(count++);
}

void RemoveGoneSideNames(const QString& folder, QStringView kind, const QString& fileName)
{
    const QString file = fileName.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(fileName);
    const QRegularExpression sideName(u'^' + file + QStringLiteral(R"(\.)")
                                      + QRegularExpression::escape(kind.toString()) + QStringLiteral(R"((\d+)-\d+(\..*)?$)"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch side = sideName.match(name);
        // Digits too long for a qint64 give 0, which IsProcessGone does not call gone.
        if (side.hasMatch() && IsProcessGone(side.captured(1).toLongLong()))
            QFile::remove(dir.filePath(name));
    }
}
