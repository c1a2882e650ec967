#pragma once
// The log player: one modeless window that replays a recorded log through its meter, so
// that every screen of that meter shows the log's values at the replay time. Five buttons
// steer the replay (rewind, fast rewind, pause, play, fast forward); it ticks once a second.
// At most one player exists; closing it gives the meter its live values back. It closes when
// its meter leaves the site (the user is told).
#include "core/tables/log/LogReplay.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QBasicTimer>
#include <cstdint>
#include <memory>

class CElidedLabel;
class CLogData;
class CSparkProgressCtrl;
class CUSM;
class QLabel;
struct sMeterRemoval;

class CDlgLogPlayer : public CDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 737,
        IDC_FF = 1519,
        IDC_PLAY = 1520,
        IDC_PAUSE = 1521,
        IDC_FR = 1522,
        IDC_REW = 1523,
        IDC_PROGRESS = 1055,
        IDC_FILE = 1517,
        IDC_AKTTIME = 1518,
        IDC_USMTEXT = 1526,
    };
    static constexpr int TICK_MS = 1000;

    // Becomes the program's player (closing one that is open) and replays the log on the
    // meter from its oldest sample at once; the other windows are told.
    CDlgLogPlayer(CUSM* meter, std::unique_ptr<CLogData> log, QWidget* parent = nullptr);
    ~CDlgLogPlayer() override;

    // The open player, or null.
    static CDlgLogPlayer* GetOpen();

    // The meter replayed; null once the player has stopped.
    CUSM* GetMeter() const;
    const CLogReplay& GetReplay() const { return m_replay; }
    // Moves the replay, clamped to the log; the meter follows at once.
    void SetReplayTime(std::int64_t time);
    // One second of replay.
    void OnTick();

    // The replay position, seconds since 1970; 0 without a player.
    static std::int64_t GetReplayTime(const CDlgLogPlayer* player);
    // The samples of the player's log; 0 without a player or a log.
    static int GetSampleCount(const CDlgLogPlayer* player);
    // The time of the log's oldest sample; 0 without a player, a log or a sample.
    static std::int64_t GetStartTime(const CDlgLogPlayer* player);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void Place(QWidget* control, int id, const QRect& dialogUnits);
    void AddButton(int id, int pngId, const QRect& dialogUnits, void (CDlgLogPlayer::*action)());
    // The meter follows at the next tick.
    void Rewind() { m_replay.Rewind(); }
    void FastRewind() { m_replay.SetStep(REPLAY_STEP_FAST_REWIND); }
    void Pause() { m_replay.SetStep(REPLAY_STEP_PAUSE); }
    void Play() { m_replay.SetStep(REPLAY_STEP_PLAY); }
    void FastForward() { m_replay.SetStep(REPLAY_STEP_FAST_FORWARD); }
    // Caption and meter name; they follow a rename and a language change.
    void ShowNames();
    void ShowPosition();
    // Ends the replay: live values again, the windows told; the meter is not touched after.
    void StopReplay();
    void OnMeterListChanged(sMeterRemoval* removal);

    CLogReplay m_replay;
    CSparkProgressCtrl* m_progress;
    CElidedLabel* m_meterText;
    CElidedLabel* m_fileText;
    QLabel* m_timeText;
    QBasicTimer m_timer;
};
