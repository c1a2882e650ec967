#include "core/inspection/wizard/StartPageValidation.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/PathUtils.h"
#include "core/util/Scan.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"

namespace {

sStartPageCheck Invalid(EStartPageField field, const QString& label)
{
    return {field, label + QLatin1Char(' ') + LoadLangString(IDS_WIZ_INVALID)};
}

} // namespace

sStartPageCheck ValidateStartPage(const sStartPageEntries& e, int samplesTaken, CInspectionSettings& settings)
{
    int duration = 0;
    const bool durationRead = CScanner(e.duration).Int(duration);
    if (durationRead && e.cacheOrigin && e.newLog && samplesTaken < duration)
        return {EStartPageField::Duration, Sprintf(LoadLangString(IDS_WIZ_CACHE_TOO_SHORT), samplesTaken)};
    if (!durationRead || duration <= 0)
        return Invalid(EStartPageField::Duration, LoadLangString(IDS_WIZ_LOG_DURATION));
    settings.log_duration = duration;
    settings.log_mode = e.newLog ? LOG_MODE_NEW : LOG_MODE_EXISTING;
    settings.org_data = e.cacheOrigin ? LOG_ORIGIN_CACHE : LOG_ORIGIN_LIVE;
    settings.aga10_sos_source = e.sosSource;

    if (!ParseDouble(e.manualSos, settings.aga10_sos_manual) && e.sosSource == SOS_SOURCE_MANUAL)
        return Invalid(EStartPageField::ManualSos,
                       LoadLangString(IDS_REPORT_SOS) + QLatin1Char(' ') + LoadLangString(IDS_WIZ_SOS_MANUAL));
    settings.show_aga_input = e.showAgaInput;

    if (e.reportPath.isEmpty() || !IsValidFilePath(e.reportPath))
        return Invalid(EStartPageField::ReportPath, LoadLangString(IDS_WIZ_REPORT_FILE));
    settings.pdf_file = e.reportPath;
    settings.pdf_dir = GetFolderOfPath(e.reportPath);

    if (IsValidFilePath(e.newLogPath)) {
        settings.log_file = e.newLogPath;
        settings.log_dir = GetFolderOfPath(e.newLogPath);
    } else if (e.newLog) {
        return Invalid(EStartPageField::NewLogPath, LoadLangString(IDS_WIZ_LOG_FILE));
    }

    settings.ref_mode = e.refMode;
    if (IsValidFilePath(e.refPath))
        settings.ref_file = e.refPath;
    else if (e.refMode == REF_MODE_LOG_FILE)
        return Invalid(EStartPageField::RefPath, LoadLangString(IDS_WIZ_REF_LOG));

    if (IsValidFilePath(e.existingLogPath))
        settings.log_file_existing = e.existingLogPath;
    else if (!e.newLog)
        return Invalid(EStartPageField::ExistingLogPath, LoadLangString(IDS_WIZ_EXISTING_LOG));
    return {};
}
