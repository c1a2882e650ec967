#pragma once
// The file of a CSV recording: each line ends with CR LF and is written in the code page of
// the user-interface language, as a text-mode file of the platform would. Every raster
// second the values grid adds one line; the file is flushed every 20 seconds.
#include <QFile>
#include <QString>
#include <memory>

class CCsvRecordFile
{
public:
    static constexpr unsigned kFlushTicks = 20;

    // Creates the file, replacing one that exists; false when it cannot be written.
    bool Open(const QString& path);
    // Writes what is still buffered and closes; false when not every line reached the file.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    QString GetPath() const { return m_path; }

    // False when the file took not every byte (a full disk, a removed drive).
    bool WriteLine(const QString& line);
    bool Flush();

    // Whether the tick (seconds since the start) writes a line, and whether it flushes.
    static bool IsLineDue(unsigned tick, unsigned raster) { return raster > 0 && tick % raster == 0; }
    static bool IsFlushDue(unsigned tick) { return tick % kFlushTicks == 0; }

private:
    std::unique_ptr<QFile> m_file;
    QString m_path;
};
