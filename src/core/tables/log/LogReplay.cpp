/*
 * Moves a replay time through a recorded log and, while running, hands the log and that time to
 * the meter. Tick goes through SetReplayTime, which clamps the time before handing it over.
 */
#include "core/tables/log/LogReplay.h"

#include "core/meter/usm/Usm.h"
#include "core/tables/log/LogData.h"

#include <algorithm>

CLogReplay::CLogReplay(CUSM* meter, std::unique_ptr<CLogData> log)
    : m_meter(meter), m_log(std::move(log)), m_replayTime(m_log ? m_log->GetOldestTime() : 0)
{
}

CLogReplay::~CLogReplay()
{
    // m_log is freed after this body, so the meter has to let go of the raw pointer first.
    Stop();
}

void CLogReplay::Start()
{
    m_running = m_meter && m_log;
    Apply();
}

void CLogReplay::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_meter->SetLogSource(nullptr, 0);
}

void CLogReplay::Rewind()
{
    if (m_log)
        m_replayTime = m_log->GetOldestTime();
    m_step = REPLAY_STEP_PLAY;
}

void CLogReplay::Tick()
{
    SetReplayTime(m_replayTime + m_step);
}

void CLogReplay::SetReplayTime(std::int64_t time)
{
    // The replay stays at either end until a button moves it.
    if (m_log)
        m_replayTime = std::clamp(time, m_log->GetOldestTime(), std::max(m_log->GetOldestTime(), m_log->GetNewestTime()));
    Apply();
}

int CLogReplay::GetPosition() const
{
    // With the oldest sample at 1000, a replay time of 1060 gives 60.
    return m_log ? static_cast<int>(m_replayTime - m_log->GetOldestTime()) : 0;
}

void CLogReplay::Apply()
{
    if (m_running)
        m_meter->SetLogSource(m_log.get(), m_replayTime);
}
