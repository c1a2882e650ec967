#pragma once
// A meter's parameter check: compares the parameters in the meter with its stored
// parameter file on a thread of its own. The comparison comes with the parameter sets;
// until then a check notes the stored file's path and never starts its thread, but
// stopping it already waits for a running one.
#include <QString>
#include <atomic>
#include <thread>

class CUSM;

class CParCheck
{
public:
    explicit CParCheck(CUSM* meter);
    ~CParCheck();
    CParCheck(const CParCheck&) = delete;
    CParCheck& operator=(const CParCheck&) = delete;

    // Starts a check unless one runs.
    void Start();
    // Cancels a running check and waits for its thread.
    void WaitStop();
    QString GetParCfgFile() const { return m_parCfgPath; }
    // The state picture of the status display: no data while no check has run.
    int GetStatusIcon() const;
    // The state for the status display's tooltip.
    QString GetSummary() const;
    // The result text of the last check; empty before one has run.
    QString GetDetails() const { return m_details; }

private:
    CUSM* m_meter;
    QString m_parCfgPath;
    QString m_details;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};
