#include "core/app/InterruptedWrites.h"

#include "core/app/HistoryFile.h"
#include "core/app/WriteJournal.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QHash>

namespace {

// Counts how often the history holds each line of held (a line with its end); false, with
// why, when the history is there but cannot be read.
bool CountHeldLines(const QString& path, QHash<QByteArray, int>& held, QString* why)
{
    QByteArray partial;
    const auto take = [&](QByteArrayView part) {
        partial += part;
        qsizetype start = 0;
        for (qsizetype end; (end = partial.indexOf('\n', start)) >= 0; start = end + 1) {
            const QByteArray line = partial.mid(start, end + 1 - start);
            if (const auto found = held.find(line); found != held.end())
                ++found.value();
        }
        partial.remove(0, start);
    };
    sReadRefusal refusal;
    if (ReadFileInParts(path, HISTORY_FILE_MAX_BYTES, take, &refusal) || refusal.kind == EReadRefusal::Missing)
        return true;
    // What it holds is not known: a line written now may be one it has.
    *why = refusal.kind == EReadRefusal::TooLarge ? ReadRefusalMessage(path, refusal) : refusal.reason;
    return false;
}

} // namespace

bool RecordInterruptedWrites(const std::vector<sKeptWrite>& writes, sInterruptedWrites& result)
{
    QHash<QByteArray, int> held;
    for (const sKeptWrite& write : writes)
        held.insert(HistoryLineBytes(write), 0);
    bool failed = !writes.empty() && !CountHeldLines(result.history, held, &result.why);
    for (const sKeptWrite& write : writes) {
        const QByteArray line = HistoryLineBytes(write);
        if (int& count = held[line]; count > 0) {
            --count;
            continue;
        }
        // In the order kept: after one that the history did not take, none is written.
        failed = failed || !AppendToHistory(result.history, line, &result.why);
        const QString text = Sprintf(u"%s: %s", write.meter, write.line);
        if (failed)
            result.kept << text;
        else if (!write.answered)
            result.recorded << text;
    }
    return !failed;
}

QString InterruptedWritesMessage(const sInterruptedWrites& writes)
{
    QStringList parts;
    if (!writes.recorded.isEmpty())
        parts << Sprintf(LoadLangString(IDS_WRITES_INTERRUPTED), writes.recorded.join(u'\n'));
    if (!writes.kept.isEmpty())
        parts << Sprintf(LoadLangString(IDS_WRITES_KEPT), writes.history, writes.why, writes.kept.join(u'\n'));
    return parts.join(QStringLiteral("\n\n"));
}
