#pragma once
// The logbook's text export: the header row and the body rows as a TXT table of padded
// cells or as CSV, in the code page of the program's language with CR LF line ends.
#include <QString>
#include <QStringList>

class CLogTable;

enum class ELogExportFormat { Txt, Csv };

// TXT only for the extension "txt" exactly (case-sensitive); anything else is CSV.
ELogExportFormat LogExportFormatFor(const QString& path);

// One line without its line end. TXT: every cell "%-20s", as shown; CSV: the cells joined
// by ';', the time in column 0 re-formatted into the ISO form when isoTime is set, and every
// number written with csvDecimalPoint (the program's CSV option) for the tool that reads it.
QString LogExportLine(const QStringList& cells, ELogExportFormat format, bool isoTime, QChar csvDecimalPoint);

// The whole export, lines ended by "\n"; rows hidden by a filter are left out with
// skipHidden. The substitute-value table keeps column 0 as it is.
QString LogExportText(const CLogTable& table, ELogExportFormat format, bool skipHidden, QChar csvDecimalPoint);

// Writes the text with CR LF line ends in the language's code page, replacing the file
// as a whole; false when it cannot be written (the old file stays), with the reason in
// error when given.
bool WriteLogExport(const QString& path, const QString& text, QString* error = nullptr);
