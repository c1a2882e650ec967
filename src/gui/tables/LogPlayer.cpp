#include "gui/tables/LogPlayer.h"

#include "core/meter/usm/Usm.h"
#include "core/tables/log/LogData.h"

namespace {

CDlgLogPlayer* g_player = nullptr;

} // namespace

CDlgLogPlayer::CDlgLogPlayer(CUSM* meter, CLogData* log) : m_meter(meter), m_log(log), m_replayTime(0)
{
    delete g_player;
    g_player = this;
    SetReplayTime(GetStartTime(this));
}

CDlgLogPlayer::~CDlgLogPlayer()
{
    if (m_meter)
        m_meter->SetLogSource(nullptr, 0);
    if (g_player == this)
        g_player = nullptr;
}

void CDlgLogPlayer::SetReplayTime(std::int64_t time)
{
    m_replayTime = time;
    if (m_meter)
        m_meter->SetLogSource(m_log, time);
}

std::int64_t CDlgLogPlayer::GetReplayTime(const CDlgLogPlayer* player)
{
    return player ? player->m_replayTime : 0;
}

int CDlgLogPlayer::GetSampleCount(const CDlgLogPlayer* player)
{
    return player && player->m_log ? player->m_log->GetSampleCount() : 0;
}

std::int64_t CDlgLogPlayer::GetStartTime(const CDlgLogPlayer* player)
{
    return GetSampleCount(player) > 0 ? player->m_log->GetOldestTime() : 0;
}

void CloseLogPlayer()
{
    delete g_player;
}

CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter)
{
    return g_player && meter && g_player->GetMeter() == meter ? g_player : nullptr;
}
