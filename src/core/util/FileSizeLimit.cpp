/*
 * Formats sizes for the refusal message. Kilobytes are rounded up, so a file that is not empty
 * never shows as 0: 1 byte gives 1, 1025 give 2, and 1048575 give 1024.
 */
#include "core/util/FileSizeLimit.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

namespace {

constexpr qint64 KILOBYTE = 1024;
constexpr qint64 MEGABYTE = 1024 * KILOBYTE;

} // namespace

QString FileSizeText(qint64 bytes)
{
    if (bytes < MEGABYTE)
        return Sprintf(LoadLangString(IDS_SIZE_KB), (bytes + KILOBYTE - 1) / KILOBYTE);
    return Sprintf(LoadLangString(IDS_SIZE_MB), static_cast<double>(bytes) / MEGABYTE);
}

QString FileTooLargeMessage(const QString& path, qint64 size, qint64 maxBytes)
{
    return Sprintf(LoadLangString(IDS_FILE_TOO_LARGE), path, FileSizeText(size), FileSizeText(maxBytes));
}
