/*
 * Converts history entries to lines and back, and appends lines to the file.
 * RecordInterruptedWrites looks for the exact bytes of HistoryLineBytes in the file, so a change
 * of format there would make it miss entries already written and append them again.
 */
#include "core/app/HistoryFile.h"

#include "core/app/WriteJournal.h"
#include "core/platform/Format.h"
#include "core/util/SaveFile.h"
#include "core/util/StringUtils.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

const QByteArray HISTORY_HEADER = QByteArrayLiteral("time;usm;op;msg\n");

} // namespace

QByteArray HistoryLineBytes(const sKeptWrite& entry)
{
    const std::array<QString, 4> fields{entry.time, entry.meter, entry.op, entry.line};
    // One ';' anywhere switches the whole line to the quoted form, since it then has more than
    // three and cannot be mistaken for a plain line.
    const bool quoted = std::any_of(fields.begin(), fields.end(), [](const QString& f) { return f.contains(u';'); });
    QStringList out;
    for (QString field : fields) {
        if (quoted && (field.contains(u';') || field.contains(u'"')))
            field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
        out << field;
    }
    return (out.join(u';') + u'\n').toUtf8();
}

std::optional<std::array<QString, 4>> HistoryLineFields(QStringView line)
{
    QStringList parts;
    if (SplitString(line, u';', parts) == 4)
        return std::array<QString, 4>{parts[0], parts[1], parts[2], parts[3]};
    // The line end must go first: after a closing quote only ';' or the end of the text is
    // accepted.
    while (line.endsWith(u'\r') || line.endsWith(u'\n'))
        line.chop(1);
    std::array<QString, 4> fields;
    std::size_t count = 0;
    qsizetype at = 0;
    for (;;) {
        if (count == fields.size())
            return std::nullopt;
        QString& field = fields[count++];
        if (line.mid(at).startsWith(u'"')) {
            for (++at;; ++at) {
                if (at >= line.size())
                    return std::nullopt;
                if (line[at] == u'"') {
                    // A quote followed by another stands for one quote character: "a""b" in the
                    // file reads as a"b. A single one closes the field.
                    if (at + 1 >= line.size() || line[at + 1] != u'"')
                        break;
                    ++at;
                }
                field += line[at];
            }
            if (++at < line.size() && line[at] != u';')
                return std::nullopt;
        } else {
            const qsizetype end = line.indexOf(u';', at);
            field = line.mid(at, end < 0 ? -1 : end - at).trimmed().toString();
            at = end < 0 ? line.size() : end;
        }
        // A final ';' does not stop here: at moves to the end and one more pass adds the empty
        // last field.
        if (at >= line.size())
            break;
        ++at;
    }
    if (count != fields.size())
        return std::nullopt;
    return fields;
}

bool AppendToHistory(const QString& path, const QByteArray& line, QString* why)
{
    QFile file(path);
    if (!OpenFileToWrite(file, QIODevice::Append, why))
        return false;
    QByteArray out;
    if (file.size() == 0)
        out = QByteArrayLiteral("\xEF\xBB\xBF") + HISTORY_HEADER;
    out += line;
    // The flush is part of the test because QFile buffers: a full count from write does not yet
    // mean that the system took the bytes.
    if (file.write(out) == out.size() && file.flush())
        return true;
    *why = WriteFailure(file);
    return false;
}
