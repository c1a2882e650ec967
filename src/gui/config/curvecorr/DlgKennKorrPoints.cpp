// The curve-correction window's work on its points: the fit, the point files, writing the
// correction into the meter, the report menu and what report templates take from it.
#include "core/app/OwnFiles.h"
#include "gui/config/curvecorr/DlgKennKorr.h"

#include "core/app/AppCore.h"
#include "core/config/curvecorr/CurveCopyList.h"
#include "core/config/curvecorr/PointFile.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/WriteGate.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/ImageFile.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/CurvecorrTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/ParProt.h"
#include "gui/config/curvecorr/GridKennKorr.h"
#include "gui/config/curvecorr/PEKennGraf.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

#include <QLabel>

namespace {

QString PointFileFilter()
{
    return FileFilter({IDS_FILTER_CSV, IDS_FILTER_ALL});
}

// A point-file dialog that starts in the folder of the last file chosen.
QString ChoosePointFile(QWidget* parent, bool open, unsigned titleId)
{
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(parent, open, QStringLiteral("csv"), QString(),
                                       open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT, PointFileFilter(), parent);
    if (!made)
        return {};
    CSparkFileDialog& dialog = *made;
    dialog.setWindowTitle(LoadLangString(titleId));
    const QString folder = AppCore()->GetFileDialogFolder({});
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted || (!open && !MayWriteNamedFile(dialog.GetPathName(), parent)))
        return {};
    const QString path = dialog.GetPathName();
    AppCore()->RememberFileDialogFolder(path, {});
    return path;
}

} // namespace

void CDlgKennKorr::OnFit()
{
    if (!FitShownPoints())
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s",
                          Sprintf(LoadLangString(IDS_KK_POINT_NOT_NUMBER), m_grid->FirstUnreadableRow()));
}

bool CDlgKennKorr::FitShownPoints()
{
    CMpArr points;
    if (!m_grid->ReadPoints(points, false)) {
        UpdateWarning();
        UpdateCopyButtons();
        return false;
    }
    m_curve.points = points;
    if (!points.empty())
        m_chart->ShowPoints();
    for (int t = 0; t < TERM_COUNT; ++t)
        m_curve.terms[static_cast<std::size_t>(t)] = m_terms[static_cast<std::size_t>(t)]->isChecked();
    m_curve.Fit();
    ShowResults();
    if (!m_curve.points.empty()) {
        m_chart->ShowFit();
        m_grid->ShowCorrected(m_curve);
    }
    m_curve.onlyCorrected = qobject_cast<QAbstractButton*>(Ctrl(IDC_ONLY_CORRECTED))->isChecked();
    m_chart->UpdateVisibleSeries();
    m_curve.curveShown = true;
    // The grid now shows the points as read and sorted: that is what the fit was made of.
    m_curve.fitInput = ShownInput();
    UpdateWarning();
    UpdateCopyButtons();
    return true;
}

void CDlgKennKorr::ShowResults()
{
    // A number that rounds to zero shows no minus.
    for (int t = 0; t < TERM_COUNT; ++t) {
        const double coefficient = m_curve.coefficients[static_cast<std::size_t>(t)];
        m_coefficients[static_cast<std::size_t>(t)]->setText(WithoutSignOfZero(Sprintf(u"%.5e", coefficient)));
    }
    qobject_cast<QLabel*>(Ctrl(IDC_CHI))->setText(WithoutSignOfZero(Sprintf(u"%g", m_curve.chiSquare)));
    qobject_cast<QLabel*>(Ctrl(IDC_WME))->setText(WithoutSignOfZero(Sprintf(u"%.2f", m_curve.wme)));
    m_status->setText(FitStatusText(m_curve.status));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, ToQColor(IsUsableFit(m_curve.status) ? STATUS_OK_COLOUR : STATUS_FAILED_COLOUR));
    m_status->setPalette(palette);
}

void CDlgKennKorr::OnOnlyCorrected()
{
    m_curve.onlyCorrected = qobject_cast<QAbstractButton*>(Ctrl(IDC_ONLY_CORRECTED))->isChecked();
    m_chart->UpdateVisibleSeries();
}

void CDlgKennKorr::OnExtendAxis()
{
    m_curve.extendedAxis = qobject_cast<QAbstractButton*>(Ctrl(IDC_EXTEND_AXIS))->isChecked();
    if (m_curve.curveShown)
        FitShownPoints();
    else
        m_chart->Setup();
}

bool CDlgKennKorr::TakeGridPoints()
{
    CMpArr points;
    if (!m_grid->ReadPoints(points, false))
        return false;
    m_curve.points = points;
    // The reading rewrote the grid: the corrections of the fit shown stay beside its points.
    if (m_curve.curveShown)
        m_grid->ShowCorrected(m_curve);
    return true;
}

void CDlgKennKorr::OnRowsDeleted()
{
    if (m_grid->HasNonPositiveFlow())
        TakeGridPoints();
    UpdateWarning();
    UpdateCopyButtons();
    UpdateSaveButton();
}

void CDlgKennKorr::OnLoadPoints()
{
    const QString path = ChoosePointFile(this, true, IDS_KK_CHOOSE_FILE);
    if (path.isEmpty())
        return;
    QString text;
    sReadRefusal refusal;
    EPointText read = ReadPointFile(path, text, &refusal);
    if (read == EPointText::Unreadable) {
        const QString cannotOpen = Sprintf(LoadLangString(IDS_CANNOT_OPEN), path);
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s",
                          refusal ? ReadRefusalMessage(path, refusal, cannotOpen) : LastErrorMessageText(path, IDS_CANNOT_OPEN));
        return;
    }
    CMpArr points;
    if (read == EPointText::Read)
        read = LoadPointsText(text, m_curve.inputAcfh, points);
    // A refused file leaves the window as it was: the grid keeps its rows, the fit its result.
    if (read != EPointText::Read) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", RefusedPointFileMessage(read, path));
        return;
    }
    m_curve.ResetFit();
    UpdateCopyButtons();
    ClearResults();
    m_chart->Setup();
    m_curve.points = points;
    m_grid->ShowPoints(points);
    UpdateWarning();
    UpdateSaveButton();
}

void CDlgKennKorr::OnSavePoints()
{
    if (!TakeGridPoints() || m_curve.points.empty())
        return;
    const QString text = BuildPointFileText(m_curve.points, m_curve.inputAcfh);
    const QString path = ChoosePointFile(this, false, IDS_SAVE_AS);
    if (path.isEmpty())
        return;
    QString error;
    if (!SavePointFile(path, text, &error))
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
}

bool CDlgKennKorr::RefuseOutdatedFit()
{
    if (ShowsItsFit())
        return false;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_KK_FIT_OUTDATED));
    return true;
}

void CDlgKennKorr::CopyToMeter(int direction)
{
    if (!FitIsUsable())
        return;
    // The points, terms or units may have changed since the fit: only the fit of what the
    // window shows goes into the meter.
    if (RefuseOutdatedFit())
        return;
    // The level as it is now: the user may have logged down since the window opened.
    if (QString why; !MayAct<EAct::CurveCorrection>(&why)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", why);
        return;
    }
    std::vector<sCurveGridRow> rows;
    for (int i = 0; i < m_grid->PointRowCount(); ++i)
        rows.push_back({m_grid->FlowText(i), m_grid->ErrorText(i)});
    CParProtCore::ParList list;
    QString refusal;
    if (!BuildCurveCopyList(m_meter, m_curve, direction, rows, list, refusal)) {
        if (!refusal.isEmpty())
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s\n%s",
                              Sprintf(LoadLangString(IDS_WRITES_NOT_DONE), m_meter->GetName()), refusal);
        return;
    }
    CDlgParWriter writer(this, m_meter);
    writer.SetParameters(m_meter, list, LoadLangString(IDS_KK_WRITER_TITLE), EAct::CurveCorrection);
    writer.DoModal();
    // Some values new, the others as they were: the meter corrects with a curve that is
    // neither the old one nor the one shown here.
    const sParWriteMisses misses = writer.GetMisses();
    if (writer.WasStarted() && !writer.WasCompleted() && !misses.IsEmpty()
        && (writer.GetWrittenCount() > 0 || !misses.uncertain.isEmpty()))
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_KK_WRITTEN_PARTLY), misses.Lines().join(u"\n\n"));
}

void CDlgKennKorr::OnReport()
{
    // The report shows the figures of the fit: only those of what the window shows.
    if (!FitIsUsable() || RefuseOutdatedFit())
        return;
    CParProt::ShowCurveReportMenu(this, m_meter, this);
}

QString CDlgKennKorr::GetReportItem(const QString& item, int row) const
{
    return m_curve.GetReportItem(item, row);
}

int CDlgKennKorr::GetPointCount() const
{
    return static_cast<int>(m_curve.points.size());
}

bool CDlgKennKorr::ExportChartImage(const QString& path, int width, int height)
{
    return SaveImageFile(m_chart->RenderImage(QSize(width, height)), path, "PNG");
}
