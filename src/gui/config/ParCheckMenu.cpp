#include "gui/config/ParCheckMenu.h"

#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/ParameterSetNumber.h"
#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/UserActs.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "gui/config/ParProt.h"

#include <QFileInfo>
#include <QMenu>
#include <optional>

namespace {

// The meter's parameters, read with the progress dialog, become the stored file. A stored
// file the last check could not read is kept aside first, never written over; one of another
// meter body number is replaced only when the user chooses to, and kept aside then.
void MakeReference(QWidget* owner, CUSM* meter, const CParCheck& check)
{
    CParProt reader;
    reader.SetMeter(meter);
    // The read takes a while, with the other windows open: the level is asked after it.
    if (!reader.ReadFromMeter(true, nullptr, owner) || !MayActOrTell<EAct::NewParameterFile>(owner))
        return;
    sMeterFilesOf of = MeterFilesOf(*meter);
    const QString path = MeterFilePath(of, EMeterFile::ParameterSet);
    QString text;
    if (!reader.ParameterFileText(path, true, text))
        return;
    // A meter whose number was not read yet names it in the set just read.
    if (of.number == 0)
        of.number = ParameterSetNumber(text.toUtf8()).value_or(0);
    // What the check could not read may since be another meter's set, which is asked for below.
    if (check.IsStoredFileUnreadable() && QFileInfo::exists(path)
        && ReadMeterFile(of, EMeterFile::ParameterSet).owner != EMeterFileOwner::Other) {
        const QString aside = KeepDamagedFile(path);
        if (aside.isEmpty()) {
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", LastErrorMessageText(path, IDS_CANNOT_OPEN));
            return;
        }
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", DamagedFileMessage(path, aside));
    }
    const auto write = [&text](const QString& target, QString* error) { return SaveUtf8File(target, text, error); };
    // Each write asks for the level again: while a box above waited for the user (the file
    // kept aside, whether to replace another meter's set), the other windows stayed open.
    // A meter renamed meanwhile took its files to its new name: the set is not written under the old.
    const auto writeAtLevel = [&](std::optional<std::uint32_t> replacing) -> std::optional<sMeterFileWrite> {
        auto pass = MayActOrTell<EAct::NewParameterFile>(owner);
        if (!pass)
            return std::nullopt;
        if (const QString now = MeterFilesOf(*meter).Name(); now != of.Name()) {
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PARSET_METER_RENAMED), of.Name(), now);
            return std::nullopt;
        }
        return WriteWholeMeterFile(std::move(*pass), of, EMeterFile::ParameterSet, write, replacing);
    };
    std::optional<sMeterFileWrite> written = writeAtLevel(std::nullopt);
    if (!written)
        return;
    const std::optional<std::uint32_t> other = written->other;
    if (other) {
        if (ShowMessageBoxFor(owner, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_PARSET_REPLACE_OTHER), path, *other,
                              of.Name(), of.number)
            != IDYES)
            return;
        written = writeAtLevel(other);
        if (!written)
            return;
    }
    if (!written->written)
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, written->error));
    else if (!written->aside.isEmpty())
        ShowMessageBoxFor(owner, MB_OK | MB_ICONINFORMATION, LoadLangString(IDS_PARSET_OTHER_KEPT), *other, written->aside);
}

} // namespace

void RunParCheckCommand(QWidget* owner, CUSM* meter, CParCheck& check, int command)
{
    if (command == PARCHECK_CMD_NEW_REFERENCE && MayActOrTell<EAct::NewParameterFile>(owner))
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
