/*
 * Takes paths apart purely as text; only IsValidFilePath and CanonicalFilePath ask the file
 * system. The helpers hand around views into the caller's path, and the public functions copy
 * their result into a QString, so it outlives that path.
 */
#include "core/util/PathUtils.h"

#include <QFileInfo>

namespace {

constexpr QStringView kForbidden = u"\\/:*?\"<>|";

bool IsForbidden(QChar c)
{
    return c.unicode() < 0x20 || kForbidden.contains(c);
}

qsizetype FilePartStart(QStringView path)
{
    // Without a '/' lastIndexOf gives -1, so the start is 0 and the whole path is the file part;
    // "/a/b.txt" gives 3.
    return path.lastIndexOf(u'/') + 1;
}

QStringView FilePart(QStringView path)
{
    return path.sliced(FilePartStart(path));
}

// Title and extension split at the last point of the file part.
qsizetype ExtensionPoint(QStringView file)
{
    // A leading point counts too: ".conf" has an empty title and the extension "conf".
    return file.lastIndexOf(u'.');
}

bool IsDotsOnly(QStringView name)
{
    return name == u"." || name == u"..";
}

} // namespace

QString GetFileExtension(QStringView path)
{
    const QStringView file = FilePart(path);
    const qsizetype point = ExtensionPoint(file);
    return point < 0 ? QString() : file.sliced(point + 1).toString();
}

QString GetFileNameOfPath(QStringView path)
{
    return FilePart(path).toString();
}

QString GetFileTitleOfPath(QStringView path)
{
    const QStringView file = FilePart(path);
    const qsizetype point = ExtensionPoint(file);
    return (point < 0 ? file : file.first(point)).toString();
}

QString GetPathWithoutExtension(QStringView path)
{
    // The point is sought in the file part alone, so "/a.b/c" keeps its folder whole.
    return path.first(FilePartStart(path)).toString() + GetFileTitleOfPath(path);
}

QString GetFolderOfPath(QStringView path)
{
    QStringView folder = path.first(FilePartStart(path));
    if (folder.size() > 1)
        folder.chop(1);
    return folder.toString();
}

bool IsValidFileName(QStringView name)
{
    if (name.isEmpty() || IsDotsOnly(name))
        return false;
    for (QChar c : name)
        if (IsForbidden(c))
            return false;
    return true;
}

bool IsValidFilePath(QStringView path)
{
    // A bare name has no folder text and is refused here, even if the current folder could hold
    // it.
    const QString folder = GetFolderOfPath(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return IsValidFileName(FilePart(path));
}

QString MakeValidFileName(QStringView text)
{
    QString name = text.toString();
    for (QChar& c : name)
        if (IsForbidden(c))
            c = u'_';
    // An empty text stays empty, which IsValidFileName still refuses.
    if (IsDotsOnly(name))
        name.fill(u'_');
    return name;
}

void RemoveTrailingBackslash(QString& path)
{
    if (path.endsWith(u'/'))
        path.chop(1);
}

QString CanonicalFilePath(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // Qt gives an empty canonical path for a file that does not exist.
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + u'/' + file.fileName();
}
