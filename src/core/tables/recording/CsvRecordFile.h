#pragma once
// The file of a CSV recording: each line ends with CR LF and is written in the code page of
// the user-interface language, as a text-mode file of the platform would. Every raster
// second the values grid adds one line, which reaches the file at once: a look at the file,
// a crash or a pulled cable loses no line already taken.
#include <QFile>
#include <QString>
#include <memory>

class CCsvRecordFile
{
public:
    // Creates the file, replacing one that exists; false when it cannot be written.
    bool Open(const QString& path);
    // Closes the file; false when the system reported an error at the close.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    QString GetPath() const { return m_path; }
    // Why the last write or close failed.
    QString GetError() const { return m_error; }

    // Writes the line; false when the file took not every byte (a full disk, a removed
    // drive). The file then ends after the last whole line again: a cut line is taken back.
    bool WriteLine(const QString& line);

    // Whether the tick (seconds since the start) writes a line.
    static bool IsLineDue(unsigned tick, unsigned raster) { return raster > 0 && tick % raster == 0; }

private:
    std::unique_ptr<QFile> m_file;
    QString m_path;
    QString m_error;
    qint64 m_wholeLines = 0; // where the last whole line ends
};
