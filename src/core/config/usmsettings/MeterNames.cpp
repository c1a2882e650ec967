/*
 * Proposes a name for a new meter row and decides whether a typed name may replace a meter's old
 * one. The functions share no state and change no meter: the caller applies the result. A rename
 * passes an ordered chain of tests, and the first one that fails sets both the check value and the
 * text id of the message.
 */
#include "core/config/usmsettings/MeterNames.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileNameOfName.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/Scan.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>

QString NextNewMeterName(const QString& base, const QStringList& rowTexts)
{
    // Gaps are not filled: for the base "Meter", the rows "Meter 2" and "Meter 7" give "Meter 8".
    // Rows of another form leave the 0, which gives "Meter 1".
    unsigned largest = 0;
    const QString prefix = base + u' ';
    for (const QString& text : rowTexts) {
        unsigned n = 0;
        // As "<base> %u" scans: the base, a blank, then a number (any white space before it).
        if (text.startsWith(prefix) && CScanner(QStringView(text).sliced(prefix.size())).UInt(n))
            largest = std::max(largest, n);
    }
    return prefix + QString::number(largest + 1);
}

sRenameResult CheckMeterRename(const QString& typed, const QString& oldName, const std::vector<CUSM*>& meters,
                               const CUSM* self)
{
    sRenameResult result;
    qsizetype end = typed.size();
    while (end > 0 && typed[end - 1].isSpace())
        --end;
    result.name = typed.left(end);
    // Compared after the trimming, so the old name with blanks typed behind it is Unchanged. An
    // untouched name also skips the rules below, even if it would break one.
    if (result.name == oldName)
        return result;
    unsigned problem = 0;
    if (result.name.isEmpty()) {
        result.check = ERenameCheck::Empty;
        problem = IDS_NAME_EMPTY;
    } else if (IsNameTooLongForFiles(result.name)) {
        result.check = ERenameCheck::TooLong;
        problem = IDS_NAME_TOO_LONG;
    } else if (!CAppCore::IsValidMeterName(result.name)) {
        // Also ".." anywhere: a meter's files must stay in the settings folder.
        result.check = ERenameCheck::InvalidName;
        problem = IDS_USE_VALID_FILE_NAME;
    } else if (std::any_of(meters.begin(), meters.end(),
                           [&](const CUSM* m) { return m != self && m->GetName() == result.name; })) {
        result.check = ERenameCheck::Taken;
        problem = IDS_USM_NAME_TAKEN;
    } else {
        result.check = ERenameCheck::Accepted;
        return result;
    }
    // The branches that get here have each set a text id; Unchanged and Accepted returned earlier
    // with an empty message.
    result.message = LoadLangString(problem);
    return result;
}
