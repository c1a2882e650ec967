/*
 * Compares a meter's current parameters with its stored set on a worker thread. Start and the
 * CheckAgain methods lead to Launch, which notes the write count and the stored file's content and
 * then starts Run. Run judges whose set the stored file is, reads it, has ReadCurrent fetch the
 * meter's set through a temporary file, and publishes the differences. Status, details and the
 * unreadable flag are shared under m_lock; m_path and the two noted values stay with the
 * user-interface thread. The getters pass through IsOutdated, which turns a result that no longer
 * stands into "not checked".
 */
#include "core/config/ParCheck.h"

#include "core/config/parsets/ParCompare.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"
#include "core/ui/images/PngIds.h"
#include "core/platform/Format.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/LeadingLines.h"
#include "core/util/ReadableFile.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"

#include <QBuffer>
#include <QFile>
#include <memory>

namespace {

// A longer result is not shown in the status line.
constexpr int SUMMARY_MAX = 100;
// The details show what a person reads: every difference of a meter's set of about 120
// parameters fits, the lines beyond are counted.
constexpr int DETAILS_MAX_LINES = 200;
constexpr int DETAILS_MAX_LINE_CHARS = 500;
const QString CRLF = QStringLiteral("\r\n");

struct sPresentation
{
    unsigned text;
    COLORREF colour;
    int icon;
};

// Indexed by EStatus: the rows must keep the enum's order, and a new status needs its row here.
constexpr sPresentation PRESENTATION[] = {
    {IDS_PARCHECK_NOT_CHECKED, 0x483F33, IDP_STATE_NODATA},
    {IDS_PARCHECK_CHECKING, 0x483F33, IDP_STATE_NODATA},
    {IDS_PARCHECK_FAILED, 0x0000FF, IDP_STATE_ALARM},
    {IDS_PARCHECK_CHANGED, 0x0000FF, IDP_STATE_ALARM},
    {IDS_PARCHECK_OK, 0x00BD84, IDP_STATE_OK},
};

} // namespace

CParCheck::CParCheck(CUSM* meter) : m_meter(meter) {}

CParCheck::~CParCheck()
{
    // The thread uses this object and its meter, and destroying a std::thread that was not joined
    // ends the program.
    WaitStop();
}

void CParCheck::Start()
{
    if (m_running)
        return;
    m_path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    // The published status does not return to STATUS_NOT_CHECKED once a check was launched, which
    // makes this run once. GetStatus would not do here, as it also reports an outdated result as
    // not checked.
    if (PublishedStatus() != STATUS_NOT_CHECKED)
        return;
    Launch();
}

void CParCheck::CheckAgain()
{
    if (m_running)
        return;
    m_path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    Launch();
}

void CParCheck::CheckAgainIfOutdated()
{
    if (!m_running && IsOutdated())
        CheckAgain();
}

void CParCheck::CheckAgainAfterReconnect()
{
    if (PublishedStatus() == STATUS_NOT_CHECKED)
        return;
    // A check that ran across the outage may hold values from before it.
    WaitStop();
    // WaitStop has joined the thread, which clears m_running at its end, so CheckAgain does not
    // turn back.
    CheckAgain();
}

// Callers make sure first that no check runs. A finished thread still counts as joinable, and
// assigning a new one over it would end the program, hence the join.
void CParCheck::Launch()
{
    // A thread that ended by itself is joined at once.
    if (m_thread.joinable())
        m_thread.join();
    {
        std::lock_guard guard(m_lock);
        m_status = STATUS_CHECKING;
    }
    // Cleared after the join: a stop asked of the last check would otherwise end the new one too.
    m_cancel = 0;
    // Set here and not in the thread, so that a second call before the thread gets going is
    // already turned away.
    m_running = true;
    // Taken before the thread reads anything: what changes later is seen as a change.
    m_writesAtStart = m_meter->GetCalibrationWrites();
    m_storedAtStart = ReadStoredFile(m_path);
    // Made here, on the user-interface thread: it takes the meter's name and the CSV
    // separator now.
    auto reader = std::make_unique<CParProtCore>();
    reader->unattended = true;
    reader->SetMeter(m_meter);
    // The thread works on its own copies of the meter's data and path and owns the reader, so a
    // later change of m_path does not reach it. m_running falls after Run on each of its ways out.
    m_thread = std::thread([this, of = MeterFilesOf(*m_meter), path = m_path, reader = std::move(reader)] {
        Run(of, path, *reader);
        m_running = false;
    });
}

void CParCheck::WaitStop()
{
    m_cancel = 1;
    if (m_thread.joinable())
        m_thread.join();
}

void CParCheck::Publish(int status, const QString& details)
{
    // A stored file of thousands of bad rows would be laid out whole when clicked on.
    const QString readable = LeadingLines(details, DETAILS_MAX_LINES, DETAILS_MAX_LINE_CHARS);
    std::lock_guard guard(m_lock);
    m_details = readable;
    m_status = status;
}

void CParCheck::SetDetails(const QString& details)
{
    std::lock_guard guard(m_lock);
    m_details = details;
}

void CParCheck::Run(sMeterFilesOf of, const QString& path, CParProtCore& reader)
{
    sMeterFile file = ReadMeterFile(of, EMeterFile::ParameterSet);
    {
        // Cleared before the early returns: a missing file or another meter's set is not an
        // unreadable one.
        std::lock_guard guard(m_lock);
        m_storedUnreadable = false;
    }
    if (file.owner == EMeterFileOwner::Missing) {
        Publish(STATUS_ERROR, Sprintf(LoadLangString(IDS_PARCHECK_NO_FILE), path));
        return;
    }
    // The first check of a meter starts as it is identified, before its number was read: the
    // meter's own set names it, and the stored set is judged by that.
    CParProtCore::ParList current;
    const bool numberFromMeter = of.number == 0;
    if (numberFromMeter) {
        if (!ReadCurrent(reader, current, &of.number))
            return;
        // Read again because the owner is judged by of.number, which ReadCurrent has just filled
        // in.
        file = ReadMeterFile(of, EMeterFile::ParameterSet);
    }
    // Another measuring unit's set says nothing of this meter's parameters.
    if (file.owner == EMeterFileOwner::Other) {
        Publish(STATUS_ERROR, OtherMetersFileText(of, EMeterFile::ParameterSet, path, file.number) + CRLF);
        return;
    }
    const QString details = LoadLangString(IDS_PARCHECK_READING_STORED) + CRLF;
    SetDetails(details);
    CParProtCore::ParList stored;
    QString errors;
    bool storedRead = false;
    if (file.refusal) {
        errors = ReadRefusalMessage(path, file.refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), path));
    } else {
        // The buffer works on file.bytes itself, so file has to outlive it.
        QBuffer bytes(&file.bytes);
        bytes.open(QIODevice::ReadOnly);
        storedRead = ReadParameterDevice(m_meter, bytes, path, stored, true, errors);
    }
    {
        std::lock_guard guard(m_lock);
        m_storedUnreadable = !storedRead;
    }
    if (!storedRead) {
        Publish(STATUS_ERROR, details + (errors.isEmpty() ? LoadLangString(IDS_PLOTS_ERROR) : errors) + CRLF);
        return;
    }
    // With the number taken from the meter, current is already filled and the meter is not read
    // twice. A failed ReadCurrent has published its own error.
    if (m_cancel || (!numberFromMeter && !ReadCurrent(reader, current, nullptr)))
        return;

    SetDetails(LoadLangString(IDS_PARCHECK_COMPARING) + CRLF);
    const QString differences = CompareParameterSets(m_meter, current, stored, m_calibrationOnly);
    if (differences.isEmpty())
        Publish(STATUS_OK, QString());
    else
        Publish(STATUS_CHANGED, differences + CRLF);
}

bool CParCheck::ReadCurrent(CParProtCore& reader, CParProtCore::ParList& current, std::uint32_t* number)
{
    QString details = LoadLangString(IDS_PARCHECK_READING_METER) + CRLF;
    SetDetails(details);
    const QString snapshot = MakeTempFileName(QStringLiteral("csv"));
    // The meter's set goes through a file so that ReadParameterDevice reads both sides alike.
    // m_cancel is handed on for a stop during the long read.
    const bool read = !snapshot.isEmpty()
                   && reader.ReadAndExport(m_meter, PAR_EXPORT_PARFILE, snapshot, true, &m_cancel, nullptr);
    if (!read) {
        QFile::remove(snapshot);
        Publish(STATUS_ERROR, details + LoadLangString(IDS_TIMEOUT) + CRLF);
        return false;
    }

    details = LoadLangString(IDS_PARCHECK_READING_CURRENT) + CRLF;
    SetDetails(details);
    CReadableFile file(snapshot);
    QString errors;
    bool currentRead = false;
    if (sReadRefusal refusal; OpenTextFileToRead(file, PARAMETER_FILE_MAX_BYTES, &refusal)) {
        if (number)
            *number = ParameterSetNumber(file.data()).value_or(0);
        currentRead = ReadParameterDevice(m_meter, file, snapshot, current, true, errors);
    } else {
        errors = ReadRefusalMessage(snapshot, refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), snapshot));
    }
    QFile::remove(snapshot);
    if (!currentRead) {
        Publish(STATUS_ERROR, details + (errors.isEmpty() ? LoadLangString(IDS_PLOTS_ERROR) : errors) + CRLF);
        return false;
    }
    // A stop after a good read gives false without publishing anything.
    return !m_cancel;
}

int CParCheck::PublishedStatus() const
{
    std::lock_guard guard(m_lock);
    return m_status;
}

CParCheck::sStoredFile CParCheck::ReadStoredFile(const QString& path)
{
    CReadableFile file(path);
    sReadRefusal refusal;
    // The refusal is kept as part of the state, so a file that appears, vanishes or becomes
    // readable also counts as changed.
    if (!OpenFileToRead(file, PARAMETER_FILE_MAX_BYTES, &refusal))
        return {refusal.kind, {}};
    return {EReadRefusal::None, file.data()};
}

bool CParCheck::IsOutdated() const
{
    // Relies on the enum's order: the two states without a result come before the results.
    if (PublishedStatus() <= STATUS_CHECKING)
        return false;
    // The cheap count goes first; the file is read whole only when no write went out. With 5
    // writes at the start and 6 now, the result is outdated.
    if (m_meter->GetCalibrationWrites() != m_writesAtStart)
        return true;
    // Worked out anew, since the path can change with the meter's data.
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    return path != m_path || !(ReadStoredFile(path) == m_storedAtStart);
}

int CParCheck::GetStatus() const
{
    return IsOutdated() ? STATUS_NOT_CHECKED : PublishedStatus();
}

QString CParCheck::GetDetails() const
{
    std::lock_guard guard(m_lock);
    return m_details;
}

bool CParCheck::IsStoredFileUnreadable() const
{
    std::lock_guard guard(m_lock);
    return m_storedUnreadable;
}

QString CParCheck::GetStatusText() const
{
    return LoadLangString(PRESENTATION[GetStatus()].text);
}

COLORREF CParCheck::GetStatusColor() const
{
    return PRESENTATION[GetStatus()].colour;
}

int CParCheck::GetStatusIcon() const
{
    return PRESENTATION[GetStatus()].icon;
}

QString CParCheck::GetSummary() const
{
    // Taken once for the whole line: each GetStatus may read the stored file, and a second call
    // could give another status.
    const int status = GetStatus();
    const QString details = GetDetails();
    const QString text = LoadLangString(PRESENTATION[status].text);
    if (status == STATUS_NOT_CHECKED || status == STATUS_CHECKING)
        return text;
    // Run passes an empty text with STATUS_OK alone.
    if (details.isEmpty())
        return LoadLangString(IDS_PARCHECK_NO_DIFFERENCES);
    // A text of 99 characters is shown whole; from 100 on the hint to click takes its place.
    if (details.size() < SUMMARY_MAX)
        return details;
    return text + QStringLiteral(": ") + LoadLangString(IDS_PARCHECK_CLICK_FOR_MORE);
}
