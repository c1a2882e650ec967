#pragma once
// Reads a "*.log.csv" file into an empty recorded log, checking it line by line. Every
// failure leaves one message that names the file and, where a line is at fault, its number;
// the log is then partly filled and of no use.
#include <QIODevice>
#include <QString>
#include <vector>

class CLogData;

class CLogFileReader
{
public:
    // path only names the file in the message.
    CLogFileReader(QIODevice& device, const QString& path);

    // Fills the log, which must hold no samples yet. False with Message() set.
    bool Read(CLogData& log);
    const QString& Message() const { return m_message; }

    // The message of a text id: the text with the path when it takes one, else the path,
    // the line number and the text.
    static QString FormatMessage(unsigned textId, const QString& path, int line);

private:
    // The next line; false at the end of the file (a message only when `needed`) or when
    // the device fails (always with a message).
    bool NextLine(bool needed);
    bool Fail(unsigned textId);
    bool ReadCount(int& count);
    bool ReadHeader(CLogData& log);
    bool ReadColumns(CLogData& log);
    bool ReadUnits(CLogData& log);
    bool ReadRows(CLogData& log, int count);

    QIODevice& m_device;
    QString m_path;
    QString m_line;
    int m_lineNumber = 0;
    QString m_message;
    // The slot of every column after the time, -1 for a column that names none.
    std::vector<int> m_columnSlots;
};
