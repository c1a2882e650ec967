/*
 * Shows and steers the replay of one recorded log. The constructor registers the window in g_open,
 * starts the replay and announces it with WM_APP_REPLAY_CHANGED. From then on a timer moves the
 * replay, and ShowPosition copies its state to the progress bar and the time text and broadcasts
 * WM_APP_REPLAY_MOVED. The button slots change the replay object alone, so the display follows
 * with the next tick. StopReplay undoes the start and is reached from closing, from destruction
 * and, through close(), from the removal of the meter.
 */
#include "gui/tables/DlgLogPlayer.h"

#include "core/app/AppCore.h"
#include "core/app/MeterRemoval.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Colour.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/ui/controls/ElidedLabel.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace {

// Template size and control places in dialog units.
constexpr QSize LOG_PLAYER_SIZE_DLU(316, 116);
constexpr QRect REW_DLU(85, 18, 24, 18), FR_DLU(115, 18, 24, 18), PAUSE_DLU(145, 18, 24, 18),
    PLAY_DLU(175, 18, 24, 18), FF_DLU(205, 18, 24, 18);
constexpr QRect PROGRESS_DLU(40, 48, 234, 11);
constexpr QRect USMTEXT_DLU(6, 72, 90, 8), FILE_DLU(6, 84, 300, 8), AKTTIME_DLU(6, 97, 300, 8);

// Button pictures.
constexpr int PNG_FF = 738, PNG_PAUSE = 739, PNG_PLAY = 740, PNG_FR = 741, PNG_REW = 742;

// Room beside the meter's name in its band.
constexpr int NAME_PADDING = 4;

// The band at the top in the gradient of an idle button.
constexpr int BAND_HEIGHT = 10;
constexpr int BAND_GRADIENT_STATE = 0;

// Player title, meter name and product name, in the order ShowNames passes them.
const char* const CAPTION_FORMAT = "%1 - %2 - %3";

// Does not own the window: the constructor sets it and StopReplay clears it.
CDlgLogPlayer* g_open = nullptr;

} // namespace

CDlgLogPlayer::CDlgLogPlayer(CUSM* meter, std::unique_ptr<CLogData> log, QWidget* parent)
    : CDlgBase(IDD, parent)
    , m_replay(meter, std::move(log))
    , m_progress(new CSparkProgressCtrl(this))
    , m_meterText(new CElidedLabel(this))
    , m_fileText(new CElidedLabel(this))
    , m_timeText(new QLabel(this))
{
    // The earlier player ends its replay and broadcasts that end here, before the new one
    // registers and starts its own.
    if (g_open)
        g_open->close();
    g_open = this;

    resize(GetDialogTemplateSize(this, LOG_PLAYER_SIZE_DLU));
    AddButton(IDC_REW, PNG_REW, REW_DLU, &CDlgLogPlayer::Rewind);
    AddButton(IDC_FR, PNG_FR, FR_DLU, &CDlgLogPlayer::FastRewind);
    AddButton(IDC_PAUSE, PNG_PAUSE, PAUSE_DLU, &CDlgLogPlayer::Pause);
    AddButton(IDC_PLAY, PNG_PLAY, PLAY_DLU, &CDlgLogPlayer::Play);
    AddButton(IDC_FF, PNG_FF, FF_DLU, &CDlgLogPlayer::FastForward);
    Place(m_progress, IDC_PROGRESS, PROGRESS_DLU);
    Place(m_meterText, IDC_USMTEXT, USMTEXT_DLU);
    Place(m_fileText, IDC_FILE, FILE_DLU);
    Place(m_timeText, IDC_AKTTIME, AKTTIME_DLU);
    m_meterText->setAutoFillBackground(true);
    QPalette replayed = m_meterText->palette();
    replayed.setColor(QPalette::Window, ToQColor(CLR_REPLAY));
    m_meterText->setPalette(replayed);
    setWindowIcon(QApplication::windowIcon());

    const CLogData* recorded = m_replay.GetLog();
    // The bar counts samples from 0: 120 samples give the range 0 to 119, and an empty or missing
    // log gives 0 to 0 instead of a negative maximum.
    m_progress->setRange(0, std::max(0, GetSampleCount(this) - 1));
    // A long name is elided in its middle, the whole one is in the tooltip.
    m_fileText->setText(recorded ? recorded->GetFileName() : QString());
    m_fileText->setToolTip(ToolTipHtml(m_fileText->text()));
    ShowNames();
    // Fills the bar and the time before the replay starts; the broadcast in it needs a running
    // replay.
    ShowPosition();
    FindCtrl(this, IDC_PLAY)->setFocus();

    // Must come before the broadcast: windows that handle it may ask GetMeter, which gives the
    // meter only while the replay runs. The last argument of the message tells start from end,
    // being this player here and 0 in StopReplay.
    m_replay.Start();
    AppCore()->SendMessageToAllFrames(WM_APP_REPLAY_CHANGED, reinterpret_cast<std::uintptr_t>(meter),
                                      reinterpret_cast<std::intptr_t>(this));
    m_timer.start(TICK_MS, this);
}

CDlgLogPlayer::~CDlgLogPlayer()
{
    StopReplay();
}

CDlgLogPlayer* CDlgLogPlayer::GetOpen()
{
    return g_open;
}

CUSM* CDlgLogPlayer::GetMeter() const
{
    // The running check makes this null after StopReplay, whatever m_replay still holds;
    // FindLogPlayerForUsm relies on it.
    return m_replay.IsRunning() ? m_replay.GetMeter() : nullptr;
}

void CDlgLogPlayer::SetReplayTime(std::int64_t time)
{
    m_replay.SetReplayTime(time);
    // The position is read back from the replay, so bar and text show the clamped time and not the
    // one asked for.
    ShowPosition();
}

void CDlgLogPlayer::OnTick()
{
    // OnTick is public and can be called after the timer has stopped; a finished replay is then
    // left alone.
    if (!m_replay.IsRunning())
        return;
    m_replay.Tick();
    ShowPosition();
}

// A null player, as GetOpen or FindLogPlayerForUsm may return it, is a valid argument here and in
// the two accessors below.
std::int64_t CDlgLogPlayer::GetReplayTime(const CDlgLogPlayer* player)
{
    return player ? player->m_replay.GetReplayTime() : 0;
}

int CDlgLogPlayer::GetSampleCount(const CDlgLogPlayer* player)
{
    const CLogData* log = player ? player->m_replay.GetLog() : nullptr;
    return log ? log->GetSampleCount() : 0;
}

std::int64_t CDlgLogPlayer::GetStartTime(const CDlgLogPlayer* player)
{
    // A count above 0 implies a player and a log, so neither pointer needs a check of its own.
    return GetSampleCount(player) > 0 ? player->m_replay.GetLog()->GetOldestTime() : 0;
}

bool CDlgLogPlayer::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged(MeterRemovalOf(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        ShowNames();
        return true;
    default:
        return CDlgBase::event(e);
    }
}

void CDlgLogPlayer::closeEvent(QCloseEvent* e)
{
    // The replay ends with the close itself, since the window may outlive it: deletion on close is
    // set by OpenLogPlayer, not by this class.
    StopReplay();
    e->accept();
}

void CDlgLogPlayer::keyPressEvent(QKeyEvent* e)
{
    // Return and Escape keep the player open.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->accept();
        return;
    default:
        CDlgBase::keyPressEvent(e);
    }
}

void CDlgLogPlayer::paintEvent(QPaintEvent* e)
{
    CDlgBase::paintEvent(e);
    CScreenDC dc(this, false);
    FillStateGradient(dc, QRect(0, 0, width(), BAND_HEIGHT), BAND_GRADIENT_STATE);
}

void CDlgLogPlayer::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timer.timerId())
        OnTick();
    else
        CDlgBase::timerEvent(e);
}

void CDlgLogPlayer::Place(QWidget* control, int id, const QRect& dialogUnits)
{
    SetCtrlId(control, id);
    control->setGeometry(GetDialogTemplateRect(this, dialogUnits));
}

void CDlgLogPlayer::AddButton(int id, int pngId, const QRect& dialogUnits, void (CDlgLogPlayer::*action)())
{
    auto* button = new CSparkButton(this);
    SetCtrlId(button, id);
    // Set before the move, whose centring reads the button's size: a 40 by 40 button on a place
    // centred at (100, 50) goes to (80, 30).
    button->SetPng(pngId, true);
    // The round icon button keeps its own size; it stands centred on its place.
    button->move(GetDialogTemplateRect(this, dialogUnits).center() - QPoint(button->width() / 2, button->height() / 2));
    connect(button, &QPushButton::clicked, this, action);
}

void CDlgLogPlayer::ShowNames()
{
    const QString name = m_replay.GetMeter() ? m_replay.GetMeter()->GetName() : QString();
    setWindowTitle(QString::fromLatin1(CAPTION_FORMAT)
                       .arg(LoadLangString(IDS_LOG_PLAYER), name, LoadLangString(IDS_PRODUCT_NAME)));
    m_meterText->setText(name);
    m_meterText->setToolTip(ToolTipHtml(name));
    // The name's band grows with the name as far as the lines below it reach; a longer name
    // is elided there.
    const QRect place = GetDialogTemplateRect(this, USMTEXT_DLU);
    const int widest = GetDialogTemplateRect(this, FILE_DLU).width();
    const int needed = m_meterText->fontMetrics().horizontalAdvance(name) + NAME_PADDING;
    // The clamp needs a lower bound no greater than the upper one, which 90 against 300 dialog
    // units ensures. At two pixels per unit, a name needing 100 pixels gets 180, one needing 250
    // gets 250 and one needing 700 gets 600.
    m_meterText->resize(std::clamp(needed, place.width(), widest), place.height());
}

void CDlgLogPlayer::ShowPosition()
{
    m_progress->setValue(m_replay.GetPosition());
    m_timeText->setText(FormatTime(m_replay.GetReplayTime(), false, false));
    // The screens' own second need not come after the player's: they follow the time shown.
    if (CUSM* meter = GetMeter())
        AppCore()->SendMessageToAllFrames(WM_APP_REPLAY_MOVED, reinterpret_cast<std::uintptr_t>(meter), 0);
}

void CDlgLogPlayer::StopReplay()
{
    // A player destroyed after a newer one has registered must not unregister that one.
    if (g_open == this)
        g_open = nullptr;
    m_timer.stop();
    // closeEvent and the destructor both come here; the second call returns at this check, so the
    // end is announced once.
    if (!m_replay.IsRunning())
        return;
    // Taken before Stop and afterwards passed on as a mere value, not dereferenced here.
    CUSM* meter = m_replay.GetMeter();
    // Comes before the broadcast, so that windows refreshing on it read live values again.
    m_replay.Stop();
    AppCore()->SendMessageToAllFrames(WM_APP_REPLAY_CHANGED, reinterpret_cast<std::uintptr_t>(meter), 0);
}

void CDlgLogPlayer::OnMeterListChanged(sMeterRemoval* removal)
{
    // The broadcast comes while a removed meter still exists: the replay ends before it goes.
    CUSM* meter = GetMeter();
    if (!meter)
        return;
    // A change that keeps this meter may have renamed it, so the names are shown anew and the
    // replay goes on.
    if (!LetsGoOf(meter, removal)) {
        ShowNames();
        return;
    }
    // The caption is noted while the window still has it. A null removal skips the note, and the
    // player closes all the same.
    if (removal)
        removal->closed << windowTitle();
    close();
}
