#pragma once
// The communication log and the queue of warnings for the user. Both are filled from any
// thread; the log is read on the user-interface thread under its lock, and the queue is
// emptied by the application tick.
#include "core/platform/Format.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

struct sLog
{
    QString source;     // the meter's name
    std::int64_t time;  // seconds since 1970-01-01 UTC
    QString text;
};

constexpr int COMMLOG_KEEP = 100;      // older entries go while more than this remain
constexpr int USERQUEUE_KEEP = 3;

void CommLogText(const QString& source, const QString& text);
void QueueUserMessageText(const QString& source, const QString& text);

template <typename... Args>
void CommLog(const QString& source, QStringView format, const Args&... args)
{
    CommLogText(source, Sprintf(format, args...));
}

template <typename... Args>
void QueueUserMessage(const QString& source, QStringView format, const Args&... args)
{
    QueueUserMessageText(source, Sprintf(format, args...));
}

// Readers hold this lock while they walk the entries; the same thread may take it again.
std::recursive_mutex& CommLogMutex();
// The entries, oldest first. Only with CommLogMutex held.
const std::deque<sLog>& CommLogEntries();
// Returns and clears the changed flag. Only with CommLogMutex held.
bool TakeCommLogChanged();

// The oldest queued warning, taken out of the queue.
std::optional<sLog> TakeUserMessage();

// Empties the log, its repetition filter and the queue (shut-down).
void ClearCommLogAndQueue();
