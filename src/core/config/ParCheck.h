#pragma once
// A meter's background parameter check: on a thread of its own it compares the meter's
// parameters under the calibration switch (protection kind 1) with the stored parameter
// file "<meter>.par.cfg" in the settings folder (core/meter/usm/MeterFiles.h: a stored set of
// another meter body number is not compared, and the result says whose it is), and keeps a status with a result text for
// the status display and the inspection report.
//
// The thread shows nothing itself: the user-interface thread may be waiting for it in
// WaitStop, so a box raised from the thread (which waits for that user-interface thread)
// would hang both. It takes what it needs when it starts, publishes status and result
// under a lock, and sends its warnings through the user-warning queue.
//
// A result stands only for what the check compared: once a value under the calibration switch
// went out to the meter through the write gate since the check started, or the stored file
// (or the meter's name for it) is no longer what it was then, the status is "not checked"
// until the check runs again (CheckAgainIfOutdated, which the application's tick calls).
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/platform/Colour.h"
#include "core/util/ReadableFile.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class CUSM;

class CParCheck
{
public:
    enum EStatus { STATUS_NOT_CHECKED = 0, STATUS_CHECKING, STATUS_ERROR, STATUS_CHANGED, STATUS_OK };

    explicit CParCheck(CUSM* meter);
    ~CParCheck();
    CParCheck(const CParCheck&) = delete;
    CParCheck& operator=(const CParCheck&) = delete;

    // The automatic check, when the meter's catalogue version became known: runs once per
    // meter object, and not while a check runs.
    void Start();
    // "neue Prüfung" and after a new reference: a check from the start, unless one runs.
    void CheckAgain();
    // The meter answered again after a lost link: a check that has run (or runs) is made
    // anew, so that nothing shows a status the meter may no longer have. The first check
    // starts with the catalogue version.
    void CheckAgainAfterReconnect();
    // A result that no longer stands (IsOutdated) is made anew, unless a check runs.
    void CheckAgainIfOutdated();
    // The last check ended with a result that no longer stands for the meter's values under
    // the calibration switch or for the stored file. On the user-interface thread.
    bool IsOutdated() const;
    // Asks a running check to stop and waits for its thread, without a time limit.
    void WaitStop();
    bool IsRunning() const { return m_running.load(); }

    // The status as it stands now: an outdated result is "not checked".
    int GetStatus() const;
    QString GetStatusText() const;
    COLORREF GetStatusColor() const;
    int GetStatusIcon() const;
    // The result of the last check.
    QString GetDetails() const;
    // The status display's line: the status while nothing was found yet, then the result
    // when it is short, else the status with a hint to click.
    QString GetSummary() const;
    // The stored parameter file, as of the last start.
    QString GetPath() const { return m_path; }
    // The last check could not read the stored file that is there: it is kept aside before a
    // new reference replaces it.
    bool IsStoredFileUnreadable() const;

private:
    void Launch();
    // The check on its thread, for the meter as it was when the check started.
    void Run(sMeterFilesOf of, const QString& path, CParProtCore& reader);
    // Reads the meter's current set into current, and the meter body number it names into
    // number when given; false, with the status published, when it could not, or when the
    // check is to stop.
    bool ReadCurrent(CParProtCore& reader, CParProtCore::ParList& current, std::uint32_t* number);
    void Publish(int status, const QString& details);
    int PublishedStatus() const;

    // The stored file as it stands: what it holds, or why nothing was read.
    struct sStoredFile
    {
        EReadRefusal refusal = EReadRefusal::None;
        QByteArray bytes;
        bool operator==(const sStoredFile&) const = default;
    };
    static sStoredFile ReadStoredFile(const QString& path);
    void SetDetails(const QString& details);

    // Only parameters under the calibration switch are compared.
    const bool m_calibrationOnly = true;
    CUSM* m_meter;
    QString m_path;
    // As the last check started: the meter's count of writes under the calibration switch and
    // the stored file. A change after the start shows in the comparison with what stands later.
    std::uint64_t m_writesAtStart = 0;
    sStoredFile m_storedAtStart;
    mutable std::mutex m_lock; // guards the three below
    int m_status = STATUS_NOT_CHECKED;
    QString m_details;
    bool m_storedUnreadable = false;
    std::atomic<std::uint8_t> m_cancel{0};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
