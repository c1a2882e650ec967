#pragma once
// Replaying a recorded log through its meter: the replay time moves by a step once a second
// and stays inside the log, and while the replay runs the meter's value store answers from
// the log at that time. The log player window steers one; it owns the log.
#include <cstdint>
#include <memory>

class CLogData;
class CUSM;

// Seconds the replay time moves per tick.
constexpr int REPLAY_STEP_PLAY = 1;
constexpr int REPLAY_STEP_FAST_FORWARD = 5;
constexpr int REPLAY_STEP_FAST_REWIND = -5;
constexpr int REPLAY_STEP_PAUSE = 0;

class CLogReplay
{
public:
    // Stands at the log's oldest sample, playing; the meter is not touched until Start.
    CLogReplay(CUSM* meter, std::unique_ptr<CLogData> log);
    ~CLogReplay();
    CLogReplay(const CLogReplay&) = delete;
    CLogReplay& operator=(const CLogReplay&) = delete;

    // The meter's values come from the log at the replay time from now on.
    void Start();
    // The meter shows its live values again and is never touched after; repeated calls do
    // nothing.
    void Stop();
    bool IsRunning() const { return m_running; }

    void SetStep(int step) { m_step = step; }
    // Back to the oldest sample at normal speed; the meter follows at the next tick.
    void Rewind();
    // One second of replay: the time moves by the step, clamped to the log.
    void Tick();
    // Moves to a time, clamped to the log; the meter follows at once.
    void SetReplayTime(std::int64_t time);

    CUSM* GetMeter() const { return m_meter; }
    const CLogData* GetLog() const { return m_log.get(); }
    int GetStep() const { return m_step; }
    std::int64_t GetReplayTime() const { return m_replayTime; }
    // Seconds from the oldest sample to the replay time.
    int GetPosition() const;

private:
    void Apply();

    CUSM* m_meter;
    std::unique_ptr<CLogData> m_log;
    int m_step = REPLAY_STEP_PLAY;
    std::int64_t m_replayTime;
    bool m_running = false;
};
