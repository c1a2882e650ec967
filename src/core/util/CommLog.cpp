#include "core/util/CommLog.h"
#include "core/platform/Clock.h"

#include <QHash>

namespace {

struct sCommLogState
{
    std::recursive_mutex lock;
    std::deque<sLog> entries;
    QHash<QString, QString> lastTextOf; // per source, for the whole run
    bool changed = false;
};

struct sQueueState
{
    std::mutex lock;
    std::deque<sLog> entries;
};

// Both live to the end of the process, never destroyed: a meter's worker may be the first
// to write to them, after the exit hook that stops the workers was registered, and an exit
// destroys the statics made after that hook before the hook runs.
sCommLogState& Log()
{
    static auto* state = new sCommLogState;
    return *state;
}

sQueueState& Queue()
{
    static auto* state = new sQueueState;
    return *state;
}

} // namespace

void CommLogText(const QString& source, const QString& text)
{
    sCommLogState& log = Log();
    std::lock_guard guard(log.lock);
    bool deleted = false;
    while (log.entries.size() > COMMLOG_KEEP) {
        log.entries.pop_front();
        deleted = true;
    }
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto last = log.lastTextOf.constFind(source);
    if (last != log.lastTextOf.cend() && *last == line) {
        // A repeated message is not logged again, but readers must see the removals.
        if (deleted)
            log.changed = true;
        return;
    }
    log.lastTextOf.insert(source, line);
    log.entries.push_back({source, Clock::NowSecs(), line});
    log.changed = true;
}

void QueueUserMessageText(const QString& source, const QString& text)
{
    sQueueState& queue = Queue();
    std::lock_guard guard(queue.lock);
    while (queue.entries.size() > USERQUEUE_KEEP)
        queue.entries.pop_front();
    queue.entries.push_back({source, Clock::NowSecs(), text});
}

std::recursive_mutex& CommLogMutex()
{
    return Log().lock;
}

const std::deque<sLog>& CommLogEntries()
{
    return Log().entries;
}

bool TakeCommLogChanged()
{
    sCommLogState& log = Log();
    const bool changed = log.changed;
    log.changed = false;
    return changed;
}

std::optional<sLog> TakeUserMessage()
{
    sQueueState& queue = Queue();
    std::lock_guard guard(queue.lock);
    if (queue.entries.empty())
        return std::nullopt;
    sLog entry = std::move(queue.entries.front());
    queue.entries.pop_front();
    return entry;
}

void ClearCommLogAndQueue()
{
    {
        sCommLogState& log = Log();
        std::lock_guard guard(log.lock);
        log.entries.clear();
        log.lastTextOf.clear();
        log.changed = false;
    }
    sQueueState& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.entries.clear();
}
