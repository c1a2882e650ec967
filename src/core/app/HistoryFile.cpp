#include "core/app/HistoryFile.h"

#include "core/app/WriteJournal.h"
#include "core/platform/Format.h"
#include "core/util/SaveFile.h"

#include <QFile>

namespace {

const QByteArray HISTORY_HEADER = QByteArrayLiteral("time;usm;op;msg\n");

} // namespace

QByteArray HistoryLineBytes(const sKeptWrite& entry)
{
    QString text = entry.line;
    text.replace(u';', u'_');
    return Sprintf(u"%s;%s;%s;%s\n", entry.time, entry.meter, entry.op, text).toUtf8();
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
    if (file.write(out) == out.size() && file.flush())
        return true;
    *why = WriteFailure(file);
    return false;
}
