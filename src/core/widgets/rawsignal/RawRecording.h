#pragma once
// A raw-signal recording: on from a confirmed start until stopped; every complete set of
// reads is saved as folder/<expanded pattern>.bin, the file counter counting the files.
#include <QString>
#include <cstdint>

class CNewFile;

class CRawRecording
{
public:
    enum class ENext { Write, Exists, InvalidName };

    void Start(const QString& folder, const QString& pattern, bool overwrite);
    void Stop() { m_on = false; }
    bool IsOn() const { return m_on; }
    int GetCounter() const { return m_counter; }
    const QString& GetFolder() const { return m_folder; }
    const QString& GetPattern() const { return m_pattern; }
    bool GetOverwrite() const { return m_overwrite; }

    // The next file's path for the meter at that time. Write: the counter went up and the
    // file is to be written at file's path; with overwriting off it was made now, as new
    // (core/util/NewFile.h), so that another program recording a meter of the same name into
    // the folder, which found the name free at the same moment, never writes over it (nor
    // this one over its file): the second takes the next name of the series, "<name>_1".
    // Exists: a file or folder of that name is there and overwriting is off. InvalidName: the
    // pattern no longer gives a file name of this folder (the meter was renamed, the counter
    // grew too long). path: the name the pattern gives, for the user.
    ENext NextFile(const QString& meterName, std::int64_t time, QString& path, CNewFile& file);

private:
    bool m_on = false;
    int m_counter = 0;
    QString m_folder;
    QString m_pattern;
    bool m_overwrite = true;
};
