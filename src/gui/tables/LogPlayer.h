#pragma once
// The log player as the rest of the program reaches it. Until the player window exists, a
// stand-in holds what its callers read: the meter it replays, the recorded log and the
// replay position. At most one player is open; making one opens it, deleting it closes it.
#include <cstdint>

class CLogData;
class CUSM;

class CDlgLogPlayer
{
public:
    // Replays the recorded log on the meter, from the log's first sample.
    CDlgLogPlayer(CUSM* meter, CLogData* log);
    ~CDlgLogPlayer();
    CDlgLogPlayer(const CDlgLogPlayer&) = delete;
    CDlgLogPlayer& operator=(const CDlgLogPlayer&) = delete;

    CUSM* GetMeter() const { return m_meter; }
    // Moves the replay position; the meter's values follow it.
    void SetReplayTime(std::int64_t time);

    // The replay position, seconds since 1970.
    static std::int64_t GetReplayTime(const CDlgLogPlayer* player);
    // The samples of the player's log; 0 without a player or a log.
    static int GetSampleCount(const CDlgLogPlayer* player);
    // The time of the log's oldest sample; 0 without a player, a log or a sample.
    static std::int64_t GetStartTime(const CDlgLogPlayer* player);

private:
    CUSM* m_meter;
    CLogData* m_log;
    std::int64_t m_replayTime;
};

// Closes the log player window when one is open.
void CloseLogPlayer();
// The player replaying the meter, or null.
CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter);
