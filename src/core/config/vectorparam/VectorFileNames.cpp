/*
 * Builds the names of the documentation and parameter files from the body data file's path, and
 * formats the dates for them and for the date field. Both Make functions go through MakeFileName,
 * which moves the part of the path below the base directory under the target directory and appends
 * tag and date. FirstFree then picks a name not yet in use.
 */
#include "core/config/vectorparam/VectorFileNames.h"

#include "core/platform/Format.h"
#include "core/util/PathUtils.h"
#include "core/util/StringUtils.h"


namespace {

const QString DOCU_TAG = QStringLiteral("__Docu");
const QString PARAM_TAG = QStringLiteral("__Param");
const QString DOCU_EXTENSION = QStringLiteral(".LOG");
const QString PARAM_EXTENSION = QStringLiteral(".CSV");

QString WithoutTrailingSlash(QString folder)
{
    // A lone "/" is kept, since cutting it would turn the root into an empty folder.
    if (folder.size() > 1)
        RemoveTrailingBackslash(folder);
    return folder;
}

// The part of the path below the base directory with its leading '/', or a null text
// when the path does not lie below it.
QString BelowBase(const QString& path, const QString& baseDir)
{
    const QString base = WithoutTrailingSlash(baseDir);
    if (base.isEmpty() || !path.startsWith(base))
        return {};
    // Such a base, as the root "/", already includes the separator; starting one character earlier
    // keeps it in the result: "/a/b" gives "/a/b".
    if (base.endsWith(u'/'))
        return path.mid(base.size() - 1);
    // The next character must be a slash, or "/data/base2/x" would pass as lying below
    // "/data/base".
    if (path.size() > base.size() && path.at(base.size()) == u'/')
        return path.mid(base.size());
    return {};
}

CNewFileName MakeFileName(const QString& bodyFile, const QString& baseDir, const QString& targetDir, const QDate& date,
                          const QString& tag, const QString& extension)
{
    if (bodyFile.isEmpty())
        return {};
    const QString suffix = tag + u'_' + GetFileDateText(date);
    const QString below = BelowBase(GetPathWithoutExtension(bodyFile), baseDir);
    // Outside the base, the body file's own name is dropped and the suffix alone becomes the file
    // name.
    const QString stem = WithoutTrailingSlash(targetDir) + (below.isNull() ? u'/' + suffix : below + suffix);
    const qsizetype slash = stem.lastIndexOf(u'/');
    // A slash at position 0 means the file lies in the root, where left(0) would give an empty
    // folder.
    return CNewFileName(slash == 0 ? QStringLiteral("/") : stem.left(slash), stem.mid(slash + 1), extension).FirstFree();
}

} // namespace

QString GetFileDateText(const QDate& date)
{
    // QDate counts months from 1, the abbreviation table from 0.
    return Sprintf(u"%d%s%02d", date.day(), GetMonthAbbrev(date.month() - 1), date.year() % 100);
}

QString GetTodayText(int language, const QDate& date)
{
    if (language == 0)
        return Sprintf(u"%02d.%02d.%d", date.day(), date.month(), date.year());
    return Sprintf(u"%02d.%02d.%d", date.month(), date.day(), date.year());
}

CNewFileName MakeDocuFileName(const QString& bodyFile, const QString& baseDir, const QString& docuDir, const QDate& date)
{
    return MakeFileName(bodyFile, baseDir, docuDir, date, DOCU_TAG, DOCU_EXTENSION);
}

CNewFileName MakeParamFileName(const QString& bodyFile, const QString& baseDir, const QString& paramDir, const QDate& date)
{
    return MakeFileName(bodyFile, baseDir, paramDir, date, PARAM_TAG, PARAM_EXTENSION);
}
