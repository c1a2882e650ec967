#include "gui/config/ParCheckMenu.h"

#include "core/app/AppCore.h"
#include "core/config/ParCfgPath.h"
#include "core/config/ParCheck.h"
#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "gui/config/ParProt.h"

#include <QFileInfo>
#include <QMenu>

namespace {

// The meter's parameters, read with the progress dialog, become the stored file. A stored
// file the last check could not read is kept aside first, never written over.
void MakeReference(QWidget* owner, CUSM* meter, const CParCheck& check)
{
    CParProt reader;
    reader.SetMeter(meter);
    // The read takes a while, with the other windows open: the level is asked after it.
    if (!reader.ReadFromMeter(true, nullptr, owner) || !MayActOrTell(EAct::NewParameterFile, owner))
        return;
    const QString path = GetParCfgPath(meter);
    if (check.IsStoredFileUnreadable() && QFileInfo::exists(path)) {
        const QString aside = KeepDamagedFile(path);
        if (aside.isEmpty()) {
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", LastErrorMessageText(path, IDS_CANNOT_OPEN));
            return;
        }
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", DamagedFileMessage(path, aside));
    }
    reader.WriteParameterFile(path, true);
}

} // namespace

void RunParCheckCommand(QWidget* owner, CUSM* meter, CParCheck& check, int command)
{
    if (command == PARCHECK_CMD_NEW_REFERENCE && MayActOrTell(EAct::NewParameterFile, owner))
        MakeReference(owner, meter, check);
    else if (command != PARCHECK_CMD_CHECK_AGAIN)
        return;
    check.CheckAgain();
}

void ShowParCheckMenu(QWidget* owner, CUSM* meter, CParCheck& check, const QPoint& globalPos)
{
    QMenu menu(owner);
    QAction* reference = menu.addAction(LoadLangString(IDS_PARCHECK_NEW_REFERENCE));
    reference->setData(PARCHECK_CMD_NEW_REFERENCE);
    reference->setEnabled(AppCore()->GetUserLevel() >= ActLevel(EAct::NewParameterFile));
    menu.addAction(LoadLangString(IDS_PARCHECK_CHECK_AGAIN))->setData(PARCHECK_CMD_CHECK_AGAIN);
    if (const QAction* chosen = menu.exec(globalPos))
        RunParCheckCommand(owner, meter, check, chosen->data().toInt());
}
