/*
 * Keeps the settings of a recording and works out, for each set of reads, whether and where it can
 * be saved. Start must come before NextFile, which does not itself look at whether the recording
 * is on.
 */
#include "core/widgets/rawsignal/RawRecording.h"

#include "core/util/NewFile.h"
#include "core/util/PathUtils.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"

#include <QFileInfo>

void CRawRecording::Start(const QString& folder, const QString& pattern, bool overwrite)
{
    m_folder = folder;
    m_pattern = pattern;
    m_overwrite = overwrite;
    // The first file of each recording gets "%n" as 0.
    m_counter = 0;
    m_on = true;
}

CRawRecording::ENext CRawRecording::NextFile(const QString& meterName, std::int64_t time, QString& path,
                                             CNewFile& file)
{
    const QString name = ExpandFileNamePattern(m_pattern, meterName, m_counter, time);
    QString folder = m_folder;
    RemoveTrailingBackslash(folder);
    const QString extension = QString::fromUtf16(RAW_FILE_EXTENSION);
    path = folder + QLatin1Char('/') + name + extension;
    // path is already set here, so the caller can name the file for a refusal too.
    if (name.size() > RAW_FILE_NAME_MAX || !IsValidFileName(name))
        return ENext::InvalidName;
    if (!m_overwrite && QFileInfo::exists(path))
        return ENext::Exists;
    // A file that cannot be made is left to the write, which says why.
    file.Create(path, m_overwrite ? CNewFileName() : CNewFileName(folder, name, extension));
    // Reached only for Write: after Exists or InvalidName the next call tries the same number
    // again.
    ++m_counter;
    return ENext::Write;
}
