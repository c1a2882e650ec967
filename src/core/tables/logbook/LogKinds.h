#pragma once
// What each log kind looks like in the logbook grid: its name, its columns and their
// widths.
#include <QString>
#include <QStringList>
#include <vector>

// The kind's name from the string table; empty for any other number.
QString GetLogKindName(int kind);

// Columns of a kind: 4, 5, 3, 3, 14 and 61 for the archives; 0 for any other number.
int LogColumnCount(int kind);

// Column headers of the kinds 0 to 4 in the user-interface language (the archive
// headers come from the meter's catalogue, ArchiveColumnTitles).
QStringList LogColumnHeaders(int kind);

// Column widths in pixels for a client width, before the user has dragged a divider.
std::vector<int> LogColumnWidths(int kind, int clientWidth);
