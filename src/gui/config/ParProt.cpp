/*
 * Asks for a file and a meter in the report dialog, reads the parameters from that meter and
 * writes them as HTML, PDF or a parameter file. The kind comes from the path the dialog returns
 * and is kept in the settings, where it picks the extension and the first filter entry of the next
 * dialog. The file is created only after the read has succeeded, and kept only after the write
 * has.
 */
#include "gui/config/ParProt.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/NewFile.h"
#include "core/util/OpenResult.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/ui/dialogs/ModalRunner.h"

#include <QWidget>
#include <algorithm>

namespace {

const QString FOLDER_KEY = QStringLiteral("ParProtDir");
const QString EXTENSIONS[] = {QStringLiteral("html"), QStringLiteral("pdf"), QStringLiteral("csv")};

} // namespace

QString ParReportFilter(int firstKind)
{
    // Indexed by export kind, so the order must follow the PAR_EXPORT values. With PDF as first
    // kind the filter reads PDF, HTML, CSV.
    const unsigned entries[] = {IDS_FILTER_HTML, IDS_FILTER_PDF, IDS_FILTER_CSV};
    std::vector<unsigned> filter{entries[firstKind]};
    for (int kind = PAR_EXPORT_HTML; kind <= PAR_EXPORT_PARFILE; ++kind) {
        if (kind != firstKind)
            filter.push_back(entries[kind]);
    }
    return FileFilter(filter);
}

bool CParProt::WaitWithProgress(QObject* parent)
{
    CDlgParReaderProgress dialog(qobject_cast<QWidget*>(parent), id, meter);
    return RunModal(dialog) == IDOK;
}

void CParProt::SaveReport(QWidget* parent, CUSM* usm, bool parametersOnly)
{
    CAppCore* core = AppCore();
    // The stored value indexes EXTENSIONS and the filter entries, so a number outside the kinds is
    // brought to the nearest one first.
    const int remembered = std::clamp(core->Settings().protTyp, int(PAR_EXPORT_HTML), int(PAR_EXPORT_PARFILE));
    const std::unique_ptr<CDlgParProt> made =
        MakeQtDialog<CDlgParProt>(parent, false, EXTENSIONS[remembered], QString(), OFN_OVERWRITEPROMPT,
                                  ParReportFilter(remembered), parent, usm);
    if (!made)
        return;
    CDlgParProt& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_PAR_REPORT_SAVE_AS));
    const QString folder = core->GetFileDialogFolder(FOLDER_KEY);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    // Asked before folder, meter and kind are taken over, so a refused name changes none of them.
    if (!MayWriteNamedFile(path, parent))
        return;
    core->RememberFileDialogFolder(path, FOLDER_KEY);
    SetMeter(dialog.GetSelectedMeter());
    const int kind = ParReportKindOf(path);
    core->Settings().protTyp = kind;
    // A read that failed or was cancelled ends the command without a word.
    if (!meter || !ReadFromMeter(parametersOnly, nullptr, parent))
        return;
    const auto write = [&](const QString& target) {
        switch (kind) {
        case PAR_EXPORT_PDF: return WritePdf(target, parametersOnly);
        case PAR_EXPORT_PARFILE: return WriteParameterFile(target, parametersOnly);
        default: return WriteHtml(target, parametersOnly);
        }
    };
    // The proposed name is made now, the first of its names free after the read.
    CNewFile file;
    bool written = false;
    if (CheckLink(path)) {
        // The file made can bear another name than the one chosen, so everything from here on uses
        // file.Path().
        if (QString error; file.Create(path, dialog.GetProposal(), &error))
            written = write(file.Path());
        else
            ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    }
    // Runs after a failed write too, hence its place before the return.
    id.UnregisterAll();
    if (!written)
        return;
    file.Keep();
    if (kind == PAR_EXPORT_PDF)
        OpenResult(parent, file.Path());
    else
        ShowMessageBoxFor(parent, MB_OK | MB_ICONINFORMATION, LoadLangString(IDS_PAR_REPORT_WRITTEN), file.Path());
}
