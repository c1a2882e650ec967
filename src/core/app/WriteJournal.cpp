#include "core/app/WriteJournal.h"

#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LogCategories.h"
#include "core/util/ReadableFile.h"
#include "core/util/SideNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr QStringView JOURNAL_KIND = u"writing";
// A journal holds the writes on their way and is emptied whenever none is: a few hundred
// bytes. A larger one is no journal of ours.
constexpr qint64 JOURNAL_MAX_BYTES = 1024 * 1024;
// New names tried when one is taken (a file of a killed run with this process's id).
constexpr int OPEN_ATTEMPTS = 16;
const QByteArray BEGIN = QByteArrayLiteral("B");
const QByteArray ANSWER = QByteArrayLiteral("A");
const QByteArray END = QByteArrayLiteral("E");

// Fields percent-encoded: no tab or line end of a meter name or line breaks a record.
QByteArray Field(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QString FromField(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

// A write's record: its kind (begun or answered), its mark and its history line.
QByteArray JournalRecord(const QByteArray& kind, std::uint64_t mark, const sKeptWrite& write)
{
    return kind + '\t' + QByteArray::number(mark) + '\t' + Field(write.time) + '\t' + Field(write.meter) + '\t'
         + Field(write.op) + '\t' + Field(write.line) + '\n';
}

// The writes of a journal's records that were begun and not ended, in the order begun; an
// answered one with its answer's line.
std::vector<sKeptWrite> OpenWrites(const QByteArray& bytes)
{
    QMap<QByteArray, std::size_t> begun;
    std::vector<sKeptWrite> writes;
    std::vector<bool> ended;
    for (const QByteArray& record : bytes.split('\n')) {
        const QList<QByteArray> fields = record.split('\t');
        if (fields.size() == 6 && (fields[0] == BEGIN || (fields[0] == ANSWER && begun.contains(fields[1])))) {
            const sKeptWrite write{FromField(fields[2]), FromField(fields[3]), FromField(fields[4]),
                                   FromField(fields[5]), fields[0] == ANSWER};
            if (write.answered) {
                writes[begun.value(fields[1])] = write;
                continue;
            }
            begun.insert(fields[1], writes.size());
            writes.push_back(write);
            ended.push_back(false);
        } else if (fields.size() == 2 && fields[0] == END && begun.contains(fields[1])) {
            ended[begun.value(fields[1])] = true;
        }
    }
    std::vector<sKeptWrite> open;
    for (std::size_t i = 0; i < writes.size(); ++i)
        if (!ended[i])
            open.push_back(writes[i]);
    return open;
}

} // namespace

CWriteJournal::~CWriteJournal()
{
    Close();
}

bool CWriteJournal::Open(const QString& historyPath)
{
    if (m_handle >= 0 && m_history == historyPath)
        return true;
    Close();
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        const QString path = SideName(historyPath, JOURNAL_KIND);
        const int handle = open(QFile::encodeName(path).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (handle < 0 && errno == EEXIST)
            continue;
        if (handle < 0) {
            qCWarning(lcValues) << "the write journal" << path << "cannot be made:" << GetLastErrorText();
            return false;
        }
        // Held while this program runs; a start finds it empty until the first write, and
        // leaves an empty journal of a living process alone.
        if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
            qCWarning(lcValues) << "the write journal" << path << "cannot be locked:" << GetLastErrorText();
            close(handle);
            QFile::remove(path);
            return false;
        }
        m_handle = handle;
        m_path = path;
        m_history = historyPath;
        return true;
    }
    return false;
}

void CWriteJournal::Close()
{
    if (m_handle < 0)
        return;
    // Writes still on their way stay for the next start, which records them as not confirmed.
    if (m_inFile.empty())
        QFile::remove(m_path);
    close(m_handle);
    m_handle = -1;
    m_inFile.clear();
}

bool CWriteJournal::Append(const QByteArray& line)
{
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t wrote = write(m_handle, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            qCWarning(lcValues) << "the write journal" << m_path << "cannot be written:" << GetLastErrorText();
            return false;
        }
        done += wrote;
    }
    return true;
}

std::uint64_t CWriteJournal::Begin(const QString& historyPath, const sKeptWrite& write)
{
    const std::uint64_t mark = m_next++;
    m_open.emplace(mark, write);
    if (Open(historyPath) && Append(JournalRecord(BEGIN, mark, write)))
        m_inFile.insert(mark);
    return mark;
}

const sKeptWrite* CWriteJournal::Kept(std::uint64_t mark) const
{
    const auto kept = m_open.find(mark);
    return kept == m_open.end() ? nullptr : &kept->second;
}

void CWriteJournal::Answer(std::uint64_t mark, const sKeptWrite& line)
{
    if (m_handle >= 0 && m_inFile.count(mark) != 0)
        Append(JournalRecord(ANSWER, mark, line));
}

void CWriteJournal::End(std::uint64_t mark)
{
    m_open.erase(mark);
    if (m_handle < 0 || m_inFile.erase(mark) == 0)
        return;
    // Nothing on its way any more: the journal starts afresh rather than grow.
    if (m_inFile.empty() && ftruncate(m_handle, 0) == 0)
        return;
    Append(END + '\t' + QByteArray::number(mark) + '\n');
}

void TakeInterruptedWrites(const QString& historyPath,
                           const std::function<bool(const std::vector<sKeptWrite>&)>& record)
{
    const QFileInfo history(historyPath);
    const QRegularExpression journalName(u'^' + QRegularExpression::escape(history.fileName()) + QStringLiteral(R"(\.)")
                                         + JOURNAL_KIND.toString() + QStringLiteral(R"((\d+)-\d+$)"));
    const QDir dir = history.dir();
    // Every journal is held (its handle, with the lock) until the history has what they hold.
    std::vector<std::unique_ptr<QFile>> held;
    QStringList journals;
    std::vector<sKeptWrite> writes;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QRegularExpressionMatch match = journalName.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        // Opened without waiting and looked at before the lock is asked: a journal is read
        // through its own handle, which carries the lock.
        const int handle = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (handle < 0) {
            qCWarning(lcValues) << "the write journal" << path << "is not read:" << GetLastErrorText();
            continue;
        }
        auto file = std::make_unique<QFile>();
        file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        if (const sReadRefusal refusal = CheckOpenFile(handle, JOURNAL_MAX_BYTES)) {
            qCWarning(lcValues) << "the write journal" << path << "is not read:" << ReadRefusalMessage(path, refusal);
            continue;
        }
        // Locked: its program runs and will record its own writes.
        // Another start may have taken and removed it before this one got its lock.
        if (flock(handle, LOCK_EX | LOCK_NB) != 0 || !IsOpenFileAt(handle, path))
            continue;
        const QByteArray bytes = file->read(JOURNAL_MAX_BYTES);
        // An empty journal may be one a starting program made and has not locked yet.
        if (bytes.isEmpty() && !IsProcessGone(match.captured(1).toLongLong()))
            continue;
        for (const sKeptWrite& write : OpenWrites(bytes))
            writes.push_back(write);
        held.push_back(std::move(file));
        journals << path;
    }
    if (journals.isEmpty() || !record(writes))
        return;
    for (const QString& journal : journals)
        QFile::remove(journal);
}
