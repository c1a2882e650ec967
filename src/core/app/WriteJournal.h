#pragma once
// The writes to meters on their way. Each is kept, with the history line it gets when its
// answer never comes, in a journal file beside the meter history before its request goes out;
// its answer's line is kept there too before it goes into the history, and the write is
// dropped once that line is written. A program killed meanwhile leaves the file, and the next
// start records what it holds. Each program keeps a journal of its own,
// "<history>.writing<pid>-<n>", locked for as long as it runs, so that another program's start
// leaves the writes of a running program alone.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

// One write as it was kept: when it went out, to which meter, from whom, and its history line;
// once answered, its answer's line as the history gets it.
struct sKeptWrite
{
    QString time;
    QString meter;
    QString op;
    QString line;
    bool answered = false;
};

class CWriteJournal
{
public:
    CWriteJournal() = default;
    // The journal goes with the program; one that still holds writes stays for the next start.
    ~CWriteJournal();
    CWriteJournal(const CWriteJournal&) = delete;
    CWriteJournal& operator=(const CWriteJournal&) = delete;

    // Keeps the write in the journal beside the history file; the mark ends it. A journal
    // that cannot be written (why goes to the diagnostics) leaves the write kept in memory
    // only, for its answer.
    std::uint64_t Begin(const QString& historyPath, const sKeptWrite& write);
    // The write as it was kept, while it is; null for another mark.
    const sKeptWrite* Kept(std::uint64_t mark) const;
    // The answer's history line, kept before it is written: a kill before the history has it
    // leaves that line for the next start, one after leaves a line the next start finds there.
    void Answer(std::uint64_t mark, const sKeptWrite& line);
    void End(std::uint64_t mark);

private:
    bool Open(const QString& historyPath);
    void Close();
    bool Append(const QByteArray& line);

    int m_handle = -1;
    QString m_path;    // the journal
    QString m_history; // the history file it belongs to
    std::uint64_t m_next = 1;
    std::map<std::uint64_t, sKeptWrite> m_open;
    std::set<std::uint64_t> m_inFile; // the open writes the file holds
};

// The writes that killed programs left kept beside the history file, all handed to record at
// once in the order kept (answered ones with their answer's line). Their journals go only when
// record says that the history holds every one; else they stay for the next start. A journal
// a running program holds is left alone.
void TakeInterruptedWrites(const QString& historyPath,
                           const std::function<bool(const std::vector<sKeptWrite>&)>& record);
