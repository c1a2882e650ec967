#pragma once
// The rows of one shown log, apart from any window: header texts, body rows with their
// cell texts and what the grid keeps beside them, and which rows a filter hides. The
// logbook grid shows it; the filters and exports work on it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Cusewert;

// The text colour of a cell that names something the meter does not know (COLORREF).
constexpr std::uint32_t LOG_WARN_COLOUR = 0x0000C8;

struct sLogRow
{
    QStringList cells;
    std::uint32_t recordTime = 0;        // archives: the record's time (date filter)
    const Cusewert* definition = nullptr; // parameter log: the definition at the coordinate
    int warnColumn = -1;                 // a column drawn in LOG_WARN_COLOUR, -1 none
    bool hidden = false;                 // hidden by a filter
};

class CLogTable
{
public:
    int kind = -1;
    QStringList headers;
    // Archives: the value definition of each column (null where the meter has none).
    std::vector<const Cusewert*> columnDefinitions;
    std::vector<sLogRow> rows;

    void Clear()
    {
        headers.clear();
        columnDefinitions.clear();
        rows.clear();
    }
    int VisibleRowCount() const;
};
