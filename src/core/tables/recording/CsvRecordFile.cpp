#include "core/tables/recording/CsvRecordFile.h"

#include "core/util/CodePage.h"
#include "core/util/SaveFile.h"

bool CCsvRecordFile::Open(const QString& path)
{
    Close();
    // Unbuffered: each line goes to the system as it is written, so a failed one leaves
    // nothing behind that a later flush could add after the last whole line.
    auto file = std::make_unique<QFile>(path);
    if (!OpenFileToWrite(*file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, &m_error))
        return false;
    m_file = std::move(file);
    m_path = path;
    m_error.clear();
    m_wholeLines = 0;
    return true;
}

bool CCsvRecordFile::Close()
{
    if (!m_file)
        return true;
    m_file->close();
    const bool closed = m_file->error() == QFileDevice::NoError;
    if (!closed)
        m_error = m_file->errorString();
    m_file.reset();
    return closed;
}

bool CCsvRecordFile::WriteLine(const QString& line)
{
    if (!m_file)
        return false;
    // The code page is the language's at the time of the line, as a text-mode file converts.
    const QByteArray bytes = WideToCodePage(line, CP_ACP) + "\r\n";
    // A write that took only part of the line says why only when asked for the rest.
    qint64 written = 0;
    for (qint64 part = 0; written < bytes.size(); written += part) {
        part = m_file->write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            break;
    }
    if (written == bytes.size()) {
        m_wholeLines += written;
        return true;
    }
    m_error = m_file->errorString();
    // Shrinking needs no room, so it works on a full disk too.
    m_file->resize(m_wholeLines);
    return false;
}
