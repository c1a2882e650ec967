#include "core/tables/recording/CsvRecordFile.h"

#include "core/util/CodePage.h"
#include "core/util/TextFile.h"

bool CCsvRecordFile::Open(const QString& path)
{
    Close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_file = std::move(file);
    m_path = path;
    return true;
}

bool CCsvRecordFile::Close()
{
    if (!m_file)
        return true;
    const bool written = m_file->flush();
    m_file.reset();
    return written;
}

bool CCsvRecordFile::WriteLine(const QString& line)
{
    if (!m_file)
        return false;
    // The code page is the language's at the time of the line, as a text-mode file converts.
    return WriteTextCp(*m_file, CP_ACP, line) && m_file->write("\r\n", 2) == 2 && m_file->flush();
}
