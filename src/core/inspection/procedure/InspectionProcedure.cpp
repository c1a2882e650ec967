#include "core/inspection/procedure/InspectionProcedure.h"
#include "core/app/OwnFiles.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/procedure/InspectionReportContext.h"
#include "core/inspection/procedure/InspectionSos.h"
#include "core/inspection/procedure/RecordingGaps.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/tables/log/LogData.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/NewFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/MeterTextIds.h"

#include <memory>

namespace {

// A settings file that did not load is kept aside and the user told before the pages show
// the defaults in its place.
void KeepDamagedSettings(CInspectionSettings& settings, QObject* owner)
{
    if (!settings.WasFileDamaged())
        return;
    const QString path = settings.GetFilePath();
    const QString reason = settings.GetDamageReason();
    const QString aside = settings.KeepDamagedFile();
    const QString message = aside.isEmpty() ? Sprintf(LoadLangString(IDS_DAMAGED_FILE_NOT_KEPT), path)
                                            : DamagedFileMessage(path, aside);
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s",
                      reason.isEmpty() ? message : reason + QStringLiteral("\n\n") + message);
}

// Another meter's settings file is not used: the user hears why the pages show the defaults.
void TellOtherMetersSettings(const CInspectionSettings& settings, QObject* owner)
{
    if (settings.GetOtherMetersNumber())
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", settings.OtherMetersFileText());
}

// The start page and, while the program calculates the speed of sound, the gas page; back
// on the gas page returns to the start page, where the source may change.
bool RunPages(CInspectionSettings& settings, CInspectionPages& pages)
{
    if (pages.ShowStartPage(settings) != PAGE_CONTINUE)
        return false;
    while (settings.aga10_sos_source == SOS_SOURCE_PROGRAM) {
        const int result = pages.ShowGasInputPage(settings);
        if (result == PAGE_CONTINUE)
            break;
        if (result != PAGE_BACK || pages.ShowStartPage(settings) != PAGE_CONTINUE)
            return false;
    }
    return true;
}

// The reference log of reference mode 2. A file that does not read asks whether to go on
// without one: false ends the inspection.
bool ReadReference(CUSM* meter, const CInspectionSettings& settings, QObject* owner,
                   std::unique_ptr<CLogData>& reference)
{
    if (settings.ref_mode != REF_MODE_LOG_FILE || settings.ref_file.isEmpty())
        return true;
    reference = std::make_unique<CLogData>(meter);
    if (reference->ReadFile(owner, settings.ref_file))
        return true;
    reference.reset();
    return ShowMessageBoxText(owner, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_WIZ_BAD_REFERENCE)) == IDYES;
}

// A new log as its file holds it, with the values to the places the file keeps: the report
// made of it now and one remade from the saved file later show the same figures.
std::unique_ptr<CLogData> AsSaved(const CLogData& log, QObject* owner)
{
    QString message;
    std::unique_ptr<CLogData> saved = log.AsFileHoldsIt(&message);
    if (!saved)
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", message);
    return saved;
}

// The inspected log: the existing file, or a snapshot of the meter's last seconds, as its
// file holds it, once the read-end page has recorded them and read the meter's one-time
// values. An empty snapshot is reported and ends the inspection; one with seconds the meter
// gave no data for (a lost link) is only taken when the user chooses it over recording again.
std::unique_ptr<CLogData> TakeLog(CUSM* meter, CInspectionSettings& settings, CInspectionPages& pages)
{
    QObject* owner = pages.Owner();
    if (settings.log_mode == LOG_MODE_EXISTING) {
        auto log = std::make_unique<CLogData>(meter);
        if (!log->ReadFile(owner, settings.log_file_existing))
            return nullptr;
        return log;
    }
    const std::optional<std::uint32_t> told = settings.GetOtherMetersNumber();
    if (QString error; !settings.Save(&error)) {
        // Another meter's file is left as it is, and said once.
        if (settings.GetOtherMetersNumber()) {
            if (settings.GetOtherMetersNumber() != told)
                TellOtherMetersSettings(settings, owner);
        } else if (error.isEmpty()) {
            // A save that failed without a reason: the file is named.
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_OPEN), settings.GetFilePath());
        } else {
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(settings.GetFilePath(), error));
        }
    }
    for (;;) {
        if (!meter->IsDataValid()) {
            ShowMessageBoxText(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_WIZ_NO_CONNECTION));
            return nullptr;
        }
        if (!pages.ShowReadEndPage(settings))
            return nullptr;
        auto log = CLogData::CreateFromUsm(meter, settings.log_duration);
        // A meter that has not been sampled yet leaves nothing to inspect.
        if (log->GetSampleCount() == 0) {
            ShowMessageBoxText(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_WIZ_EMPTY_LOG));
            return nullptr;
        }
        const int gaps = SecondsWithoutData(*log);
        if (gaps == 0)
            return AsSaved(*log, owner);
        const int answer = ShowMessageBoxFor(owner, MB_YESNOCANCEL | MB_ICONWARNING, LoadLangString(IDS_WIZ_RECORDING_GAPS),
                                             gaps, log->GetSampleCount());
        if (answer == IDNO)
            return AsSaved(*log, owner);
        if (answer != IDYES)
            return nullptr;
    }
}

// The report or log file, made now: under the name the start page proposed, the first of its
// series free at this moment (the other program's inspection of a meter of the same name may
// have taken it meanwhile); a name the user chose stays as it is.
bool CreateOutput(CNewFile& file, QString& path, const CNewFileName& proposal, QObject* owner)
{
    if (!MayWriteNamedFile(path, owner))
        return false;
    QString error;
    if (!file.Create(path, proposal, &error)) {
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
        return false;
    }
    path = file.Path();
    return true;
}

} // namespace

void RunInspectionProcedure(CUSM* meter, CInspectionPages& pages)
{
    if (!meter)
        return;
    CInspectionSettings settings(meter);
    settings.Load();
    KeepDamagedSettings(settings, pages.Owner());
    TellOtherMetersSettings(settings, pages.Owner());
    if (!RunPages(settings, pages))
        return;
    std::unique_ptr<CLogData> reference;
    if (!ReadReference(meter, settings, pages.Owner(), reference))
        return;
    const std::unique_ptr<CLogData> log = TakeLog(meter, settings, pages);
    if (!log)
        return;
    sGasComposition meterGas;
    const sAga10Input sos = MakeInspectionSos(meter, settings, *log, meterGas);
    CNewFile pdf;
    if (!settings.pdf_file.isEmpty() && CreateOutput(pdf, settings.pdf_file, settings.PdfFileName(), pages.Owner())) {
        if (settings.ref_mode == REF_MODE_LOG_FILE && !reference)
            settings.ref_mode = REF_MODE_NONE;
        sInspectionReportContext context = InspectionReportContext(meter);
        context.secondsWithoutData = SecondsWithoutData(*log);
        CPdfInspectionReport report(meter, *log, reference.get(), settings, sos, context);
        report.SetHooks(pages.ReportHooks());
        if (report.Write(pdf.Path()))
            pdf.Keep();
    }
    CNewFile logFile;
    if (!settings.log_file.isEmpty() && CreateOutput(logFile, settings.log_file, settings.LogFileName(), pages.Owner())
        && log->WriteFile(logFile.Path()))
        logFile.Keep();
}
