#pragma once
// The writes that killed programs left on their way, recorded in the meter history at the
// next start: each once, whatever a kill or a history that could not take them left before.
#include <QString>
#include <QStringList>
#include <vector>

struct sKeptWrite;

// What a start made of them, each write as "meter: line" for the user.
struct sInterruptedWrites
{
    QString history;
    // Recorded now as not confirmed by the meter.
    QStringList recorded;
    // Not recorded: the history did not take them, for the reason why; they stay kept.
    QStringList kept;
    QString why;
};

// Writes each kept write's line into the history at result.history unless the history holds
// it already (written there by its answer, or by an earlier start that could not write them
// all). True when the history holds every one.
bool RecordInterruptedWrites(const std::vector<sKeptWrite>& writes, sInterruptedWrites& result);

// The user's box text of what was recorded and what stays kept; empty when there is neither.
QString InterruptedWritesMessage(const sInterruptedWrites& writes);
