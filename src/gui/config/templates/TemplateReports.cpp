// The report templates of the parameter set with windows: choosing a template and its PDF,
// the questions, the run with its report of missing values, and the template menus.
#include "core/app/OwnFiles.h"
#include "gui/config/ParProt.h"

#include "core/app/AppCore.h"
#include "core/config/curvecorr/CurveCorrection.h"
#include "core/config/templates/MeterTemplateValues.h"
#include "core/config/templates/TemplateFile.h"
#include "core/config/templates/TemplateFolders.h"
#include "core/config/templates/TemplatePdf.h"
#include "core/config/templates/TemplateRenderer.h"
#include "core/meter/usm/Usm.h"
#include "core/pdf/PdfError.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/OpenResult.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/TemplatesTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/templates/DlgTemplateProgress.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/report/ReportWnd.h"

#include <QCursor>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString TEMPLATE_FOLDER_KEY = QStringLiteral("RprRpr");
const QString REPORT_FOLDER_KEY = QStringLiteral("ParProtDir");
// The report of missing values, in dialog units.
constexpr int MISSING_REPORT_WIDTH = 450, MISSING_REPORT_HEIGHT = 250;

QString ChooseTemplate(QWidget* parent)
{
    CAppCore* core = AppCore();
    const std::unique_ptr<CDlgParProt> made =
        MakeQtDialog<CDlgParProt>(parent, true, QStringLiteral("rpr"), QString(), OFN_FILEMUSTEXIST,
                                  FileFilter({IDS_FILTER_RPR}), parent, nullptr);
    if (!made)
        return {};
    CDlgParProt& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_TEMPLATE_CHOOSE));
    const QString folder = core->GetFileDialogFolder(TEMPLATE_FOLDER_KEY);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    const QString path = dialog.GetPathName();
    core->RememberFileDialogFolder(path, TEMPLATE_FOLDER_KEY);
    return path;
}

} // namespace

void CParProt::RunTemplateReport(QWidget* parent, CUSM* usm, const QString& templatePath, CCurveReportSource* curve)
{
    CAppCore* core = AppCore();
    const QString path = templatePath.isEmpty() ? ChooseTemplate(parent) : templatePath;
    if (path.isEmpty())
        return;
    const QString prefix = QFileInfo(path).completeBaseName() + u' ';
    const QString filter = FileFilter({IDS_FILTER_PDF});
    QString pdf;
    CNewFileName proposal;
    if (curve) {
        curveWindow = curve;
        SetMeter(usm);
        if (usm)
            proposal = core->MakeNewFileName(prefix, usm->GetName(), {}, QStringLiteral("pdf"));
        const std::unique_ptr<CSparkFileDialog> made =
            MakeQtDialog<CSparkFileDialog>(parent, false, QStringLiteral("pdf"), proposal.Path(), OFN_OVERWRITEPROMPT,
                                           filter, parent);
        if (!made)
            return;
        CSparkFileDialog& dialog = *made;
        dialog.setWindowTitle(LoadLangString(IDS_TEMPLATE_SAVE_AS));
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        pdf = dialog.GetPathName();
    } else {
        const std::unique_ptr<CDlgParProt> made =
            MakeQtDialog<CDlgParProt>(parent, false, QStringLiteral("pdf"), QString(), OFN_OVERWRITEPROMPT, filter,
                                      parent, usm);
        if (!made)
            return;
        CDlgParProt& dialog = *made;
        dialog.namePrefix = prefix;
        dialog.setWindowTitle(LoadLangString(IDS_TEMPLATE_SAVE_AS));
        const QString folder = core->GetFileDialogFolder(REPORT_FOLDER_KEY);
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        pdf = dialog.GetPathName();
        proposal = dialog.GetProposal();
        core->RememberFileDialogFolder(pdf, REPORT_FOLDER_KEY);
        SetMeter(dialog.GetSelectedMeter());
    }
    if (meter)
        RunTemplate(path, pdf, parent, true, proposal);
}

bool CParProt::AskTemplateFields(const QStringList& lines, QWidget* parent)
{
    askFields = CollectTemplateQuestions(lines);
    if (askFields.empty())
        return true;
    CUsrPdfDlg dialog(askFields, parent);
    return RunModal(dialog) == QDialog::Accepted;
}

bool CParProt::RunTemplate(const QString& templatePath, const QString& pdfPath, QWidget* parent, bool openAfterwards,
                           const CNewFileName& proposal)
{
    if (!meter || !MayWriteNamedFile(pdfPath, parent) || !CheckFileNotOpen(pdfPath))
        return false;
    QStringList all;
    if (sReadRefusal refusal; !ReadTemplateLines(templatePath, all, &refusal)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s",
                          ReadRefusalMessage(templatePath, refusal,
                                             Sprintf(LoadLangString(IDS_CANNOT_OPEN), templatePath)));
        return false;
    }
    sTemplatePdfInput input;
    input.lines = KeptTemplateLines(all);
    input.imageFolder = QFileInfo(imageBase.isEmpty() ? templatePath : imageBase).absolutePath();
    input.curveWindow = curveWindow;
    // A template too large to run is refused before anything is asked or read.
    try {
        CTemplateRenderer::CheckSize(input.lines, CTemplateRenderer::TableRows(curveWindow));
    } catch (const CTemplateStop& stop) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", TemplateStopMessage(stop));
        return false;
    }
    if (!AskTemplateFields(input.lines, parent))
        return false;
    if (!ReadFromMeter(false, nullptr, parent)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s\n%s", meter->GetName(), LoadLangString(IDS_PAR_READ_FAILED));
        return false;
    }
    input.answers = askFields;
    CMeterTemplateValues values(*this);
    CDlgTemplateProgress progress(parent);
    input.progress = [&progress](int done, int lines) { return progress.Step(done, lines); };
    // The proposed name is made now, after the questions and the read: the first of its names
    // free at this moment.
    CNewFile file;
    if (QString error; !file.Create(pdfPath, proposal, &error)) {
        id.UnregisterAll();
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(pdfPath, error));
        return false;
    }
    const sTemplatePdfResult result = WriteTemplatePdf(file.Path(), input, values);
    progress.hide();
    id.UnregisterAll();
    if (result.cancelled)
        return false;
    if (!result.stopped.isEmpty()) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", result.stopped);
        return false;
    }
    if (!result.written) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"PDF Error: \n %hs", PdfErrorText(result.pdfError).constData());
        return false;
    }
    file.Keep();
    missingValues = result.missingValues;
    if (!missingValues.isEmpty()) {
        CReportWnd report;
        if (report.Open(parent, true, MISSING_REPORT_WIDTH, MISSING_REPORT_HEIGHT)) {
            report.Printf(LoadLangString(IDS_TEMPLATE_MISSING), file.Path());
            report.Write(QStringLiteral("\n\n"));
            report.Printf(u"%s: %s, %s: %d\n\n", LoadLangString(IDS_USM), meter->GetName(),
                          LoadLangString(IDS_EDIT_LIST_VERSION), meter->GetVersionNumber());
            report.Write(missingValues);
            report.DoModal();
        }
    }
    if (openAfterwards)
        OpenResult(parent, file.Path());
    else
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PAR_REPORT_WRITTEN), file.Path());
    return true;
}

QStringList CParProt::GetTemplateList(int group)
{
    QStringList names;
    for (const sRpr& entry : GetTemplateEntries(group))
        names.append(entry.name);
    return names;
}

void OnReportTemplateCommand(QWidget* parent, CUSM* meter, int group, int index)
{
    const std::vector<sRpr>& entries = GetCachedTemplateEntries(group);
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    // The path is taken before the run, which may refresh the lists.
    const QString path = entries[static_cast<std::size_t>(index)].path;
    CParProt().RunTemplateReport(parent, meter, path);
}

void CParProt::ShowCurveReportMenu(QWidget* window, CUSM* meter, CCurveReportSource* curve)
{
    QMenu menu(window);
    if (!curve)
        menu.addAction(LoadLangString(IDS_PAR_REPORT_TITLE))->setData(ID_PARAMETER_REPORT);
    menu.addAction(LoadLangString(IDS_TEMPLATE_CHOOSE))->setData(ID_CHOOSE_TEMPLATE);
    const std::vector<sRpr> entries = GetTemplateEntries(TEMPLATE_GROUP_CURVE);
    if (!entries.empty())
        menu.addSeparator();
    for (std::size_t i = 0; i < entries.size(); ++i)
        menu.addAction(entries[i].name)->setData(ID_CURVE_TEMPLATE_FIRST + static_cast<int>(i));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    const int id = chosen->data().toInt();
    if (id == ID_PARAMETER_REPORT)
        CParProt().SaveReport(window, meter, true);
    else if (id == ID_CHOOSE_TEMPLATE)
        CParProt().RunTemplateReport(window, meter, {}, curve);
    else
        CParProt().RunTemplateReport(window, meter, entries[static_cast<std::size_t>(id - ID_CURVE_TEMPLATE_FIRST)].path, curve);
}

void CParProt::ListCurveReportItems(QStringList& list)
{
    list = GetCurveReportItems();
}
