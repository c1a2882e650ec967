/*
 * Builds the export as one string and writes it in a single step. LogExportText runs the headers
 * and the rows through LogExportLine, which pads cells for TXT, or for CSV joins them and adapts
 * times and numbers. WriteLogExport then converts line ends and code page, so the text before it
 * uses plain "\n".
 */
#include "core/tables/logbook/LogExport.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/CodePage.h"
#include "core/util/PathUtils.h"
#include "core/util/TimeUtils.h"
#include "core/util/SaveFile.h"

#include <algorithm>

namespace {

const QString TXT_EXTENSION = QStringLiteral("txt");
constexpr QChar CSV_SEPARATOR = u';'; // fixed, whatever the CSV separator option says

// ASCII digits only, and at least one, so "5," or ",5" does not pass as a number in CsvCell.
bool IsDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A number as the grid shows it ("-28,0" in German) with the CSV decimal point instead;
// any other text as it is.
QString CsvCell(const QString& cell, QChar csvDecimalPoint)
{
    const QChar shown = RuntimeLocale().decimalPoint;
    const qsizetype point = cell.indexOf(shown);
    if (shown == csvDecimalPoint || point < 0)
        return cell;
    // One sign is allowed before the digits. With a shown point of '.', the date "01.02.2024"
    // splits into "01" and "02.2024"; the second part is not all digits, so the date stays as it
    // is.
    QStringView whole = QStringView(cell).first(point);
    if (whole.startsWith(u'-') || whole.startsWith(u'+'))
        whole = whole.sliced(1);
    if (!IsDigits(whole) || !IsDigits(QStringView(cell).sliced(point + 1)))
        return cell;
    QString out = cell;
    out[point] = csvDecimalPoint;
    return out;
}

} // namespace

ELogExportFormat LogExportFormatFor(const QString& path)
{
    return GetFileExtension(path) == TXT_EXTENSION ? ELogExportFormat::Txt : ELogExportFormat::Csv;
}

QString LogExportLine(const QStringList& cells, ELogExportFormat format, bool isoTime, QChar csvDecimalPoint)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (format == ELogExportFormat::Txt) {
            // Pads on the right to 20 characters; a longer cell is not cut and pushes the rest of
            // its line along.
            line += Sprintf(u"%-20s", cells[i]);
            continue;
        }
        if (i > 0)
            line += CSV_SEPARATOR;
        line += i == 0 && isoTime ? LocaleToIsoDateText(cells[i]) : CsvCell(cells[i], csvDecimalPoint);
    }
    return line;
}

QString LogExportText(const CLogTable& table, ELogExportFormat format, bool skipHidden, QChar csvDecimalPoint)
{
    // Column 0 of the substitute table is a flow range, not a time, so it must not go through the
    // date conversion.
    const bool isoTime = format == ELogExportFormat::Csv && table.kind != LOG_KIND_SUBSTITUTES;
    // The header line passes false for isoTime because its first cell is a title.
    QString text = LogExportLine(table.headers, format, false, csvDecimalPoint) + u'\n';
    for (const sLogRow& row : table.rows) {
        if (row.hidden && skipHidden)
            continue;
        text += LogExportLine(row.cells, format, isoTime, csvDecimalPoint) + u'\n';
    }
    return text;
}

bool WriteLogExport(const QString& path, const QString& text, QString* error)
{
    QString crlf = text;
    // Expects bare "\n"; a "\r\n" already in the text would end up with two "\r".
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return SaveWholeFile(path, WideToCodePage(crlf, CP_ACP), error);
}
