#include "core/util/SaveFile.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

bool CommitSaveFile(QSaveFile& file, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        // Closing drops the new bytes; the old file stays.
        file.commit();
        return false;
    };
    if (!file.isOpen()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // A file system that allocates late reports a full disk only here.
    if (fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(qt_error_string(errno));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return CommitSaveFile(file, error);
}

QString SaveFailedMessage(const QString& path, const QString& reason)
{
    return Sprintf(LoadLangString(IDS_SAVE_FAILED_OLD_KEPT), path, reason);
}
