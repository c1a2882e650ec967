// The CSV recording of the values grid: three header lines, then one line of values every
// raster seconds; while it runs, closing the window, switching the list and removing a
// shown meter ask first.
#include "core/app/OwnFiles.h"
#include "gui/tables/grid/GridValues.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/TablesTextIds.h"
#include "gui/tables/recording/DlgAufzeichnen.h"
#include "gui/ui/dialogs/ModalRunner.h"

void CGridValues::StartRecording()
{
    if (m_rowsAdded == 0)
        return;
    CDlgAufzeichnen dialog(this, m_caption, m_raster);
    if (RunModal(dialog) == QDialog::Accepted)
        StartRecordingTo(dialog.GetPath(), dialog.GetRaster(), dialog.GetProposal());
}

bool CGridValues::StartRecordingTo(const QString& path, unsigned raster, const CNewFileName& proposal)
{
    // The dialog's proposal is made as a new file now, under the first of its names free now.
    if (!MayWriteNamedFile(path, this))
        return false;
    CNewFile file;
    QString why;
    if (!file.Create(path, proposal, &why) || !m_record.Open(file.Path())) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s\n%s", Sprintf(LoadLangString(IDS_CANNOT_OPEN), file.Path()),
                          why.isEmpty() ? m_record.GetError() : why);
        return false;
    }
    file.Keep();
    m_raster = raster;
    m_separator = AppCore() ? QString(AppCore()->GetCsvSeparator()) : QStringLiteral(";");
    WriteHeaderLines();
    m_ticks = 0;
    return m_record.IsOpen();
}

bool CGridValues::StopRecording()
{
    // The last lines still wait in the buffer: a full disk shows only now.
    const QString path = m_record.GetPath();
    if (!IsRecording() || m_record.Close())
        return true;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_RECORDING_NOT_WRITTEN), path, m_record.GetError());
    return false;
}

std::array<QString, 3> CGridValues::HeaderLines()
{
    std::array<QString, 3> lines{QString(), LoadLangString(IDS_LOG_TIME), QString()};
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        CUSM* meter = GetRowUsm(row);
        if (!meter)
            continue;
        const CMbRegisterSet set(m_registrations, meter->GetMaster());
        lines[0] += m_separator + meter->GetName();
        lines[1] += m_separator + GetRowDefinition(row)->GetDisplayText(meter);
        lines[2] += m_separator + GetRowDefinition(row)->GetUnit(meter, &set);
    }
    return lines;
}

void CGridValues::WriteHeaderLines()
{
    const std::array<QString, 3> lines = HeaderLines();
    m_recordedUnits = lines[2].split(m_separator);
    for (const QString& line : lines) {
        if (!m_record.WriteLine(line)) {
            RecordWriteFailed();
            return;
        }
    }
}

void CGridValues::EndRecordingForChange()
{
    if (!IsRecording())
        return;
    const QString path = m_record.GetPath();
    if (StopRecording())
        ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION, LoadLangString(IDS_RECORDING_ROWS_CHANGED), path);
}

void CGridValues::AppendLineValue(QString& line, int row)
{
    CUSM* meter = GetRowUsm(row);
    const CMbRegisterSet set(m_registrations, meter->GetMaster());
    QString text;
    line += m_separator + Cusewert::ReadText(GetRowDefinition(row), text, meter, &set, nullptr, true);
}

void CGridValues::EndLine(const QString& line)
{
    if (!m_record.WriteLine(line))
        RecordWriteFailed();
}

void CGridValues::RecordWriteFailed()
{
    // A recording that cannot be written ends at once, and the user learns of it.
    const QString path = m_record.GetPath();
    const QString error = m_record.GetError();
    m_record.Close();
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_RECORDING_NOT_WRITTEN), path, error);
}

bool CGridValues::AskStopRecording()
{
    if (ShowMessageBoxFor(parentWidget(), MB_YESNO, LoadLangString(IDS_STOP_RECORDING_QUESTION),
                          m_record.GetPath()) != IDYES)
        return false;
    StopRecording();
    return true;
}

bool CGridValues::QueryStopRecording()
{
    return !IsRecording() || AskStopRecording();
}

void CGridValues::OnQueryClose(bool* mayClose)
{
    // A quit signal asks nothing: the recording ends with what it has.
    if (AppCore() && AppCore()->IsQuitRequested()) {
        StopRecording();
        return;
    }
    if (mayClose && *mayClose && !QueryStopRecording())
        *mayClose = false;
}

void CGridValues::OnQueryRemoveMeter(const CUSM* meter, bool* mayRemove)
{
    if (!mayRemove || !*mayRemove || !IsRecording())
        return;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        if (GetRowUsm(row) == meter) {
            if (!AskStopRecording())
                *mayRemove = false;
            return;
        }
    }
}
