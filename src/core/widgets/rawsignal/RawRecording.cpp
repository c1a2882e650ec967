#include "core/widgets/rawsignal/RawRecording.h"

#include "core/util/PathUtils.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"

#include <QFileInfo>

void CRawRecording::Start(const QString& folder, const QString& pattern, bool overwrite)
{
    m_folder = folder;
    m_pattern = pattern;
    m_overwrite = overwrite;
    m_counter = 0;
    m_on = true;
}

CRawRecording::ENext CRawRecording::NextFile(const QString& meterName, std::int64_t time, QString& path)
{
    const QString name = ExpandFileNamePattern(m_pattern, meterName, m_counter, time);
    QString folder = m_folder;
    RemoveTrailingBackslash(folder);
    path = folder + QLatin1Char('/') + name + QString::fromUtf16(RAW_FILE_EXTENSION);
    if (name.size() > RAW_FILE_NAME_MAX || !IsValidFileName(name))
        return ENext::InvalidName;
    if (!m_overwrite && QFileInfo::exists(path))
        return ENext::Exists;
    ++m_counter;
    return ENext::Write;
}
