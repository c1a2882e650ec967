#include "gui/tables/LogPlayer.h"

#include "core/tables/log/LogData.h"
#include "gui/tables/OpenLogFile.h"

#include <QWindow>

void OpenLogPlayer(QWidget* parent, CUSM* meter)
{
    if (CDlgLogPlayer::GetOpen() || !meter)
        return;
    std::unique_ptr<CLogData> log = OpenLogFile(parent, meter);
    if (!log)
        return;
    // The frame owns the player's place and stacking, not its life: a child would die with its
    // frame, in the middle of the frame's destruction, while the player still tells the
    // other windows that the replay ends.
    auto* player = new CDlgLogPlayer(meter, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->setModal(false);
    if (parent) {
        player->winId();
        player->windowHandle()->setTransientParent(parent->window()->windowHandle());
        player->move(parent->window()->geometry().center() - player->rect().center());
    }
    player->show();
}

void CloseLogPlayer()
{
    if (CDlgLogPlayer* player = CDlgLogPlayer::GetOpen())
        player->close();
}

CDlgLogPlayer* FindLogPlayerForUsm(const CUSM* meter)
{
    CDlgLogPlayer* player = CDlgLogPlayer::GetOpen();
    return player && meter && player->GetMeter() == meter ? player : nullptr;
}
