#include "core/tables/logbook/LogExport.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/PathUtils.h"
#include "core/util/TextFile.h"
#include "core/util/TimeUtils.h"
#include "core/util/SaveFile.h"

#include <QSaveFile>

namespace {

const QString TXT_EXTENSION = QStringLiteral("txt");
constexpr QChar CSV_SEPARATOR = u';'; // fixed, whatever the CSV separator option says

} // namespace

ELogExportFormat LogExportFormatFor(const QString& path)
{
    return GetFileExtension(path) == TXT_EXTENSION ? ELogExportFormat::Txt : ELogExportFormat::Csv;
}

QString LogExportLine(const QStringList& cells, ELogExportFormat format, bool isoTime)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (format == ELogExportFormat::Txt) {
            line += Sprintf(u"%-20s", cells[i]);
            continue;
        }
        if (i > 0)
            line += CSV_SEPARATOR;
        line += i == 0 && isoTime ? LocaleToIsoDateText(cells[i]) : cells[i];
    }
    return line;
}

QString LogExportText(const CLogTable& table, ELogExportFormat format, bool skipHidden)
{
    const bool isoTime = format == ELogExportFormat::Csv && table.kind != LOG_KIND_SUBSTITUTES;
    QString text = LogExportLine(table.headers, format, false) + u'\n';
    for (const sLogRow& row : table.rows) {
        if (row.hidden && skipHidden)
            continue;
        text += LogExportLine(row.cells, format, isoTime) + u'\n';
    }
    return text;
}

bool WriteLogExport(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString crlf = text;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return WriteTextCp(file, CP_ACP, crlf) && CommitSaveFile(file);
}
