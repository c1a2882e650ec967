// A recorded log: the snapshot of a meter's live history, the accessors by age and time,
// and its file.
#include "core/tables/log/LogData.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBox.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/tables/log/LogFileReader.h"
#include "core/tables/log/LogFileWriter.h"
#include "core/util/ReadableFile.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

CLogData::CLogData(CValuesMeter* meter) : CUsmValueTable(meter)
{
    Init(0);
}

// Keeps m_samples equal to the depth passed to Init; GetOldestTime and AgeAtTime calculate with
// it.
void CLogData::InitSamples(int samples)
{
    Init(samples);
    m_samples = samples;
}

// Copies the meter's values slot by slot into a new log that the caller owns. How much a slot
// keeps depends on its kind: a cyclic slot in use gets the whole history, a first-and-last slot
// its two ends, any other the newest value or text.
std::unique_ptr<CLogData> CLogData::CreateFromUsm(CUSM* meter, int wanted)
{
    // Never more than the meter has recorded: 3600 wanted with 500 samples gives 500, and a
    // negative request gives 0.
    const int depth = std::max(0, std::min(wanted, meter->GetSampleCount()));
    auto log = std::make_unique<CLogData>(meter);
    log->m_newestTime = Clock::NowSecs();
    log->InitSamples(depth);
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        sUsmValue& value = log->Slot(slot);
        // A slot with neither a definition nor a computed value has nothing to copy.
        if (!value.definition && !value.computed)
            continue;
        meter->GetValueUnit(value.unit, slot);
        if (value.kind != SLOT_KIND_CYCLIC) {
            meter->GetValueText(value.text, slot, 0);
            if (value.kind == SLOT_KIND_FIRST_LAST)
                meter->GetValueText(value.firstText, slot, depth - 1);
            // Such a slot has only its texts; front() and back() need at least one element.
            if (value.history.empty())
                continue;
            value.history.front() = meter->GetValue(slot, 0);
            // The oldest value sits in the last position, which reads back as age 1.
            if (value.kind == SLOT_KIND_FIRST_LAST)
                value.history.back() = meter->GetValue(slot, depth - 1);
            // These values were stored directly and not through Push, so the count is set by hand.
            value.count = value.depth;
        } else if (value.inUse) {
            // From the oldest to the newest, so that the value pushed last is the one read back as
            // age 0. With a depth of 3 the ages go 2, 1, 0.
            for (int age = depth - 1; age >= 0; --age)
                value.Push(meter->GetValue(slot, age));
            // Only after the last Push, so that the mean covers the whole copy.
            value.ComputeMean();
        } else {
            meter->GetValueText(value.text, slot, 0);
        }
    }
    return log;
}

double CLogData::GetNewestValue(int slot) const
{
    return Slot(slot).GetAt(0);
}

double CLogData::GetMean(int slot) const
{
    return Slot(slot).mean;
}

QString CLogData::GetMeanText(int slot) const
{
    return Slot(slot).text;
}

QString CLogData::GetNewestText(int slot) const
{
    const sUsmValue& value = Slot(slot);
    // For a cyclic slot the text field is what GetMeanText returns, so the newest text is made
    // from the history. For the other kinds CreateFromUsm put the newest text there.
    return value.kind == SLOT_KIND_CYCLIC ? value.GetText(0, false) : value.text;
}

QString CLogData::GetSecondText(int slot) const
{
    return Slot(slot).firstText;
}

QString CLogData::GetSlotLabel(int slot) const
{
    return Slot(slot).GetLabel();
}

QString CLogData::GetStoredUnit(int slot) const
{
    return Slot(slot).unit;
}

std::int64_t CLogData::GetOldestTime() const
{
    // Counts one sample per second with both ends included: newest time 1000 and 60 samples give
    // 941. An empty log gives 0.
    return m_samples > 0 ? m_newestTime - m_samples + 1 : 0;
}

// Turns a time into an age in samples, limited to the log. With newest time 1000 and 60 samples,
// 990 gives 10, 1005 gives 0 and 900 gives 59.
int CLogData::AgeAtTime(std::int64_t time) const
{
    // The times of one log lie far closer than 2^31 s: the low 32 bits tell them apart.
    const auto age = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_newestTime) - static_cast<std::uint32_t>(time));
    // The inner max keeps the upper limit at 0 for an empty log; std::clamp must not get an upper
    // limit below the lower one.
    return std::clamp(age, 0, std::max(0, m_samples - 1));
}

double CLogData::GetValueAtTime(int slot, std::int64_t time) const
{
    return Slot(slot).GetAt(AgeAtTime(time));
}

QString CLogData::GetTextAtTime(int slot, std::int64_t time) const
{
    return Slot(slot).GetText(AgeAtTime(time), false);
}

bool CLogData::WriteFile(const QString& path) const
{
    // A failed write keeps the file that was there: the log is not half-saved over it.
    QSaveFile file(path);
    QString error;
    // The order matters: the new file takes the place of the old one only at the commit, which is
    // not reached when opening or writing fails.
    if (!OpenSaveFile(file, &error) || !WriteLogFile(*this, file) || !CommitSaveFile(file, &error)) {
        // WriteLogFile has no error argument, so after a failed write the text is empty and the
        // reason is taken from the file.
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error.isEmpty() ? WriteFailure(file) : error));
        return false;
    }
    return true;
}

// Writes the log to memory and reads it back, which gives a copy with just what the file format
// preserves. The caller owns the copy; on failure the result is null and message, if given, holds
// the reader's text.
std::unique_ptr<CLogData> CLogData::AsFileHoldsIt(QString* message) const
{
    QBuffer bytes;
    bytes.open(QIODevice::ReadWrite);
    WriteLogFile(*this, bytes);
    // Writing leaves the position at the end, where the reader would find nothing.
    bytes.seek(0);
    auto log = std::make_unique<CLogData>(m_meter);
    CLogFileReader reader(bytes, m_fileName);
    if (reader.Read(*log)) {
        log->m_fileName = m_fileName;
        return log;
    }
    if (message)
        *message = reader.Message();
    return nullptr;
}

bool CLogData::ReadFile(QObject* parent, const QString& path)
{
    // A log that already has a history is not read over; this refusal shows no message.
    if (HasHistory())
        return false;
    CReadableFile file(path);
    sReadRefusal refusal;
    if (!OpenTextFileToRead(file, LOG_FILE_MAX_BYTES, &refusal)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s",
                          ReadRefusalMessage(path, refusal, CLogFileReader::FormatMessage(IDS_LOG_READ_FAILED, path, 0)));
        return false;
    }
    CLogFileReader reader(file, path);
    if (!reader.Read(*this)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", reader.Message());
        return false;
    }
    // Set only after a complete read, so a failed one leaves the previous name.
    m_fileName = path;
    return true;
}
