#include "core/meter/usm/MeterFiles.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

bool MoveMeterFile(const QString& from, const QString& to, QString* refusal)
{
    QFile file(from);
    if (from == to || !file.exists())
        return true;
    // QFile refuses a name that is taken, where the system allows without a gap between the
    // look and the move.
    if (file.rename(to))
        return true;
    if (refusal) {
        const QString reason = QFileInfo::exists(to) ? FileErrorText(EEXIST) : file.errorString();
        *refusal = Sprintf(LoadLangString(IDS_METER_FILE_NOT_MOVED), from, to, reason);
    }
    return false;
}
