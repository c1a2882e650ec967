#pragma once
// Narrowing a shown log: rows that do not match are hidden, the others shown again.
// Both filters return the number of rows whose visibility changed.
#include <QStringList>
#include <cstdint>

class CLogTable;

// texts[i] belongs to column firstColumn + i; a row is shown when every non-empty text
// occurs in its cell, letter case ignored.
int FilterByText(CLogTable& table, const QStringList& texts, int firstColumn);

// Archives: shown when the record time lies from from to to (inclusive, seconds in the
// meter's encoding) and the two texts occur in columns 1 and 2.
int FilterByDateAndText(CLogTable& table, std::int64_t from, std::int64_t to, const QString& text1,
                        const QString& text2);
