#pragma once
// A recorded log: the 137 values of one meter over a stretch of whole seconds, one sample a
// second, with the time of its newest sample. Filled once, from a snapshot of the meter's
// live history or from a "*.log.csv" file, and only read after that. The live value store
// replays one through SetLogSource.
#include "core/meter/values/UsmValueTable.h"

#include <QString>
#include <cstdint>
#include <memory>

class CUSM;
class CValuesMeter;
class QObject;

class CLogData : public CUsmValueTable
{
public:
    // An empty log of the meter: no samples, no storage.
    explicit CLogData(CValuesMeter* meter);

    // A snapshot of the last `wanted` seconds of the meter's history, or of as many as it
    // has taken; stamped with the current time.
    static std::unique_ptr<CLogData> CreateFromUsm(CUSM* meter, int wanted);

    // Gives an empty log `samples` samples of storage; the reader's first step.
    void InitSamples(int samples);
    void SetFileName(const QString& path) { m_fileName = path; }

    // Slot arguments are 0..136 and not checked.
    double GetNewestValue(int slot) const;
    // Mean of the valid samples of a history slot; -1e22 when it has none.
    double GetMean(int slot) const;
    // History slots: the mean as text; the others: their value text (the newest one).
    QString GetMeanText(int slot) const;
    // History slots: the value at age 0 formatted by the slot; the others: their stored text.
    QString GetNewestText(int slot) const;
    // The text of the oldest sample of a first/last slot.
    QString GetSecondText(int slot) const;
    QString GetSlotLabel(int slot) const;
    QString GetStoredUnit(int slot) const;

    std::int64_t GetNewestTime() const { return m_newestTime; }
    // The time of the oldest sample; 0 without samples.
    std::int64_t GetOldestTime() const;
    // The sample taken at that second; a time after the newest sample gives the newest one,
    // a time before the oldest the oldest one.
    double GetValueAtTime(int slot, std::int64_t time) const;
    QString GetTextAtTime(int slot, std::int64_t time) const;
    const QString& GetFileName() const { return m_fileName; }

    // Writes the log as a "*.log.csv" file; an existing file is replaced only when the new
    // one was written whole. False, after a message, when it could not be written.
    bool WriteFile(const QString& path) const;
    // Fills an empty log from a "*.log.csv" file. False after a message naming the line at
    // fault, or at once without one when the log already holds samples.
    bool ReadFile(QObject* parent, const QString& path);
    // The log as its file holds it: every value as the writer puts it down and the reader
    // takes it back. None, with the reader's message, when it would not read back (a log
    // without samples).
    std::unique_ptr<CLogData> AsFileHoldsIt(QString* message) const;

private:
    // The age of the sample of a time, clamped into the log.
    int AgeAtTime(std::int64_t time) const;

    QString m_fileName;
};
