/*
 * Proposes numbered file names and claims one when the file is made. FirstFree only looks, so its
 * answer can be outdated by the time Create runs; Create therefore starts at the proposal's number
 * and lets the exclusive open decide. The file it leaves is empty and is removed by the destructor
 * unless Keep was called.
 */
#include "core/util/NewFile.h"

#include "core/util/ErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Far more files of one name and day than anyone makes; past it the folder is taken as full.
constexpr int MAX_NEW_FILE_NUMBER = 10000;

} // namespace

CNewFileName::CNewFileName(const QString& folder, const QString& stem, const QString& extension)
    : m_folder(folder), m_stem(stem), m_extension(extension)
{
}

QString CNewFileName::NameOf(int number) const
{
    const QString name = number == 0 ? m_stem + m_extension
                                     : m_stem + u'_' + QString::number(number) + m_extension;
    if (m_folder.isEmpty())
        return name;
    return m_folder.endsWith(u'/') ? m_folder + name : m_folder + u'/' + name;
}

CNewFileName CNewFileName::FirstFree() const
{
    CNewFileName free = *this;
    // At the limit the loop stops without a further check, so the returned name may be one that
    // exists.
    while (free.m_number < MAX_NEW_FILE_NUMBER && QFileInfo::exists(free.Path()))
        ++free.m_number;
    return free;
}

QString CNewFileName::Path() const
{
    return NameOf(m_number);
}

QString CNewFileName::FileName() const
{
    return QFileInfo(Path()).fileName();
}

CNewFileName CNewFileName::InFolder(const QString& folder) const
{
    CNewFileName moved = *this;
    moved.m_folder = folder;
    return moved;
}

CNewFile::~CNewFile()
{
    if (m_created)
        QFile::remove(m_path);
}

bool CNewFile::Create(const QString& path, const CNewFileName& proposal, QString* error)
{
    m_path = path;
    m_created = false;
    const QFileInfo chosen(path);
    // Only the file name is compared, since the user may have picked another folder. A
    // default-made proposal has an empty stem and leaves the path as chosen.
    if (proposal.m_stem.isEmpty() || chosen.fileName() != proposal.FileName())
        return true;
    const CNewFileName series = proposal.InFolder(chosen.path());
    // Numbers below the proposal's are not tried again: from "log_2.csv" the next try is
    // "log_3.csv", even if "log.csv" has become free.
    for (int number = series.m_number; number <= MAX_NEW_FILE_NUMBER; ++number) {
        const QString name = series.NameOf(number);
        // Exclusively: the system refuses the name when a file of it is there, whoever made it.
        const int handle = open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (handle >= 0) {
            // The handle is needed only to claim the name; the writer opens the file again through
            // Path().
            close(handle);
            m_path = name;
            m_created = true;
            return true;
        }
        // Only a taken name is worth another number; a missing folder or permission would fail for
        // each of them.
        if (errno != EEXIST) {
            if (error)
                *error = FileErrorText(errno);
            return false;
        }
    }
    if (error)
        *error = FileErrorText(EEXIST);
    return false;
}
