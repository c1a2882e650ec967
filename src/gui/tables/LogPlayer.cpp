#include "gui/tables/LogPlayer.h"

#include "core/tables/log/LogData.h"
#include "gui/tables/OpenLogFile.h"

void OpenLogPlayer(QWidget* parent, CUSM* meter)
{
    if (CDlgLogPlayer::GetOpen() || !meter)
        return;
    std::unique_ptr<CLogData> log = OpenLogFile(parent, meter);
    if (!log)
        return;
    auto* player = new CDlgLogPlayer(meter, std::move(log), parent);
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->setModal(false);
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
