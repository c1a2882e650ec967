#include "core/meter/usm/MeterFiles.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFileInfo>
#include <cerrno>

bool MoveMeterFile(const QString& from, const QString& to, QString* refusal)
{
    if (from == to || !QFileInfo::exists(from))
        return true;
    // A name that is taken is refused, with no gap between the look and the move.
    if (RenameFile(from, to))
        return true;
    if (refusal)
        *refusal = Sprintf(LoadLangString(IDS_METER_FILE_NOT_MOVED), from, to, FileErrorText(errno));
    return false;
}
