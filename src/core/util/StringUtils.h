#pragma once
// Small text rules shared by every subsystem: splitting, comparing, searching, month
// abbreviations, CSV separators, wildcards, URLs and IP addresses.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Empties pieces, then appends every piece between separators, trimmed of blank, tab, CR,
// LF, VT and FF. Empty pieces between separators count; the last piece counts when a
// separator was found or it is not empty. Returns the number of pieces.
int SplitString(QStringView text, QChar separator, QStringList& pieces);
// Empties pieces, then cuts text at every separator into views (trimmed of blanks only)
// that point into text, which must outlive them. An empty first piece is dropped, later
// empty pieces count. Returns the number of pieces.
int SplitInPlace(QStringView text, QChar separator, QList<QStringView>& pieces);

bool StartsWith(QStringView text, QStringView prefix);
bool StartsWithA(QByteArrayView text, QByteArrayView prefix);
bool EndsWith(QStringView text, QStringView suffix);
bool EndsWithNoCase(QStringView text, QStringView suffix);
// The position of part in text, or -1. Characters up to 126 are compared ignoring case,
// others must be equal. An empty part is never found.
qsizetype StrStrNoCase(QStringView text, QStringView part);
// The index of the first entry equal to text (case-sensitive), -1 when none.
int FindStringInList(QStringView text, const QStringList& list);

// "Jan" to "Dec" for 0 to 11; any other index gives "Jan".
QString GetMonthAbbrev(int month);

// The first ';' or TAB of a CSV line, or 0 when it holds neither.
QChar FindCsvSeparator(QStringView line);
// Whole-name match of * (any run) and ? (any one character), case-sensitive.
bool WildcardMatch(QStringView pattern, QStringView name);

// True when the text does not contain "://" (a link to a file, not a URL).
bool IsNotUrl(QStringView text);
// '+' becomes a blank and '%' with two more characters the character of that hexadecimal
// code (a non-hexadecimal digit counts as 0); a '%' with fewer after it stays.
QString UrlDecode(QStringView text);
// The file URL of a path; empty when there is none.
QString PathToUrl(const QString& path);
// Exactly four numbers a.b.c.d, each at most 254, not all 0, nothing after them.
bool IsValidIpAddress(QStringView text);
// A host name the resolver may look up: labels of 1 to 63 letters, digits and '-' (not at
// a label's ends) joined by '.', with at least one letter.
bool IsValidHostName(QStringView text);
// "host:port" with exactly one colon and a port 1..65535: true with both parts; false,
// outputs untouched, otherwise.
bool SplitHostPort(QStringView text, QString& host, int& port);
