/*
 * Checks the start page's entries one after another and writes them into the settings as it goes.
 * The first entry that fails ends the check with its field and a message; later entries are then
 * neither read nor stored. The two helpers build these messages, one for plain entries and one for
 * paths.
 */
#include "core/inspection/wizard/StartPageValidation.h"
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/PathUtils.h"
#include "core/util/Scan.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QFileInfo>
#include <cerrno>

namespace {

sStartPageCheck Invalid(EStartPageField field, const QString& label)
{
    return {field, label + QLatin1Char(' ') + LoadLangString(IDS_WIZ_INVALID)};
}

// A path entry that names no file in an existing folder: the label, the path as typed and why.
sStartPageCheck InvalidPath(EStartPageField field, unsigned labelId, const QString& path)
{
    sStartPageCheck check = Invalid(field, LoadLangString(labelId));
    // An empty entry has no path or folder to explain, so the label with the word for invalid is
    // enough.
    if (path.isEmpty())
        return check;
    // A missing folder is reported as not found, by its name, or by the whole entry if that has no
    // folder part. If the folder exists, the file name itself must be at fault.
    const QString folder = GetFolderOfPath(path);
    const QString why = folder.isEmpty() || !QFileInfo(folder).isDir()
                            ? Sprintf(u"%s: %s", folder.isEmpty() ? path : folder, FileErrorText(ENOENT))
                            : LoadLangString(IDS_SITE_NAME_INVALID);
    check.message += Sprintf(u": %s\n%s", path, why);
    return check;
}

} // namespace

sStartPageCheck ValidateStartPage(const sStartPageEntries& e, int samplesTaken, CInspectionSettings& settings)
{
    int duration = 0;
    const bool durationRead = CScanner(e.duration).Int(duration);
    // The history the meter holds limits only a new log from the cache: with 120 samples taken, a
    // duration of 300 is refused and the message names the 120.
    if (durationRead && e.cacheOrigin && e.newLog && samplesTaken < duration)
        return {EStartPageField::Duration, Sprintf(LoadLangString(IDS_WIZ_CACHE_TOO_SHORT), samplesTaken)};
    if (!durationRead || duration <= 0)
        return Invalid(EStartPageField::Duration, LoadLangString(IDS_WIZ_LOG_DURATION));
    settings.log_duration = duration;
    settings.log_mode = e.newLog ? LOG_MODE_NEW : LOG_MODE_EXISTING;
    settings.org_data = e.cacheOrigin ? LOG_ORIGIN_CACHE : LOG_ORIGIN_LIVE;
    settings.aga10_sos_source = e.sosSource;

    // The parse comes first in the condition, so a readable manual value is stored even when
    // another source is chosen; an unreadable one stops the check only when it is needed.
    if (!ParseDouble(e.manualSos, settings.aga10_sos_manual) && e.sosSource == SOS_SOURCE_MANUAL)
        return Invalid(EStartPageField::ManualSos,
                       LoadLangString(IDS_REPORT_SOS) + QLatin1Char(' ') + LoadLangString(IDS_WIZ_SOS_MANUAL));
    settings.show_aga_input = e.showAgaInput;

    if (e.reportPath.isEmpty() || !IsValidFilePath(e.reportPath))
        return InvalidPath(EStartPageField::ReportPath, IDS_WIZ_REPORT_FILE, e.reportPath);
    settings.pdf_file = e.reportPath;
    settings.pdf_dir = GetFolderOfPath(e.reportPath);

    // A valid path is kept even if the chosen mode does not use it, and an invalid one matters
    // only if it does. The reference and existing log paths below follow the same pattern.
    if (IsValidFilePath(e.newLogPath)) {
        settings.log_file = e.newLogPath;
        settings.log_dir = GetFolderOfPath(e.newLogPath);
    } else if (e.newLog) {
        return InvalidPath(EStartPageField::NewLogPath, IDS_WIZ_LOG_FILE, e.newLogPath);
    }

    settings.ref_mode = e.refMode;
    if (IsValidFilePath(e.refPath))
        settings.ref_file = e.refPath;
    else if (e.refMode == REF_MODE_LOG_FILE)
        return InvalidPath(EStartPageField::RefPath, IDS_WIZ_REF_LOG, e.refPath);

    if (IsValidFilePath(e.existingLogPath))
        settings.log_file_existing = e.existingLogPath;
    else if (!e.newLog)
        return InvalidPath(EStartPageField::ExistingLogPath, IDS_WIZ_EXISTING_LOG, e.existingLogPath);
    // The default result has the field None, which Ok() takes as success.
    return {};
}
