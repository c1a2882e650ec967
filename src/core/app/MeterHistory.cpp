// The meter history: one line per write to a meter and per login or logout.
#include "core/app/AppCore.h"

#include "core/app/HistoryFile.h"
#include "core/app/InterruptedWrites.h"
#include "core/app/OwnFiles.h"
#include "core/app/WriteJournal.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/TextFile.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int LEVEL_CONFIGURATOR = 2;
constexpr int LEVEL_EXPERT = 3;

} // namespace

QString CAppCore::GetHistoryPath() const
{
    const QString path = m_settingsDir + u'/' + QString::fromUtf16(HISTORY_FILE);
    // An earlier placement kept the history in the user-data folder.
    const QString old = m_userDataDir + u'/' + QString::fromUtf16(HISTORY_FILE);
    if (!m_userDataDir.isEmpty() && !QFileInfo::exists(path) && QFileInfo::exists(old))
        RenameFile(old, path);
    return path;
}

QString CAppCore::HistoryOperator() const
{
    if (!m_userName.isEmpty())
        return m_userName;
    if (m_userLevel == LEVEL_CONFIGURATOR)
        return QStringLiteral("Xov Konfigurator");
    if (m_userLevel == LEVEL_EXPERT)
        return QStringLiteral("Xov Experte");
    return {};
}

void CAppCore::AddHistoryEntry(const QString& meterName, const QString& message) const
{
    AppendHistoryLine(FormatTime(Clock::NowSecs(), true, false), meterName, HistoryOperator(), message);
}

void CAppCore::AppendHistoryLine(const QString& time, const QString& meterName, const QString& op,
                                 const QString& message) const
{
    const QString path = GetHistoryPath();
    // A write to a meter that the history does not record is at least not a secret.
    if (QString why; !AppendToHistory(path, HistoryLineBytes({time, meterName, op, message}), &why))
        ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_HISTORY_NOT_WRITTEN), path, why);
}

std::uint64_t CAppCore::BeginMeterWrite(const QString& meterName, const QString& unanswered)
{
    return m_writeJournal->Begin(GetHistoryPath(),
                                 {FormatTime(Clock::NowSecs(), true, false), meterName, HistoryOperator(), unanswered});
}

void CAppCore::EndMeterWrite(std::uint64_t mark, const QString& meterName, const QString& line)
{
    // It names who sent the value, whoever is logged in when the meter answers.
    const sKeptWrite* kept = m_writeJournal->Kept(mark);
    if (!line.isEmpty()) {
        const sKeptWrite answer{FormatTime(Clock::NowSecs(), true, false), meterName,
                                kept ? kept->op : HistoryOperator(), line, true};
        // In the journal first, then in the history, then out of the journal: a kill before
        // the line leaves it for the next start to write, one after it a line that start
        // finds in the history, so the write is never unrecorded nor recorded twice.
        m_writeJournal->Answer(mark, answer);
        AppendHistoryLine(answer.time, answer.meter, answer.op, answer.line);
    }
    m_writeJournal->End(mark);
}

sInterruptedWrites CAppCore::FinishInterruptedWrites() const
{
    sInterruptedWrites result;
    result.history = GetHistoryPath();
    TakeInterruptedWrites(result.history, [&result](const std::vector<sKeptWrite>& writes) {
        return RecordInterruptedWrites(writes, result);
    });
    return result;
}

bool CAppCore::ReadHistory(std::vector<sUsmHistEntry>& entries) const
{
    const QString path = GetHistoryPath();
    CReadableFile file(path);
    // No history yet is none to show; anything else that is not read is said.
    if (sReadRefusal refusal; !OpenTextFileToRead(file, HISTORY_FILE_MAX_BYTES, &refusal)) {
        if (refusal.kind != EReadRefusal::Missing)
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", ReadRefusalMessage(path, refusal));
        return false;
    }
    SkipUtf8Bom(file);
    QString line;
    if (!ReadLineUtf8(file, line))
        return true;
    while (ReadLineUtf8(file, line)) {
        if (const auto fields = HistoryLineFields(line))
            entries.push_back({(*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3]});
    }
    return true;
}

void CAppCore::DeleteHistoryFile(CActPass<EAct::HistoryDelete>)
{
    DeleteToRecycleBin({GetHistoryPath()});
}
