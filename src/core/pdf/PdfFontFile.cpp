#include "core/pdf/PdfFontFile.h"

#include "core/util/ReadableFile.h"

#include <QFile>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <mutex>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The faces the program's PDF writers ask for, by the family fontconfig knows them as.
const QString ARIAL = QStringLiteral("Arial");
const QString ARIAL_UNICODE = QStringLiteral("Arial Unicode MS");
const QStringList STYLE_SUFFIXES = {QStringLiteral(" Standard"), QStringLiteral(" Regular")};

// fontconfig 2.14 loses the pattern of a <rejectfont> rule while it reads its configuration
// (Debian's default "no bitmap fonts" rule has one); nothing of ours is made while it loads, so
// the leak checker of the sanitizer build is not shown it. A pattern we forget later still is.
bool LoadFontConfiguration()
{
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler libraryLoading;
#endif
    return FcInit();
}

} // namespace

QString FontFamilyForFace(const QString& face)
{
    QString family = face.trimmed();
    for (const QString& suffix : STYLE_SUFFIXES)
        if (family.endsWith(suffix, Qt::CaseInsensitive))
            family.chop(suffix.size());
    if (family.compare(ARIAL_UNICODE, Qt::CaseInsensitive) == 0)
        return ARIAL;
    return family;
}

sFontFile FindFontFile(const QString& face, bool bold)
{
    // fontconfig's default configuration is shared; loading it is not safe from two threads.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    if (!LoadFontConfiguration())
        return {};
    const QByteArray family = FontFamilyForFace(face).toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    sFontFile found;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        found.path = QByteArray(reinterpret_cast<const char*>(file));
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            found.index = index;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!found.path.isEmpty() && CheckFileToRead(QFile::decodeName(found.path), FONT_FILE_MAX_BYTES))
        return {};
    return found;
}
