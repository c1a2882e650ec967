#pragma once
// The geometry of the path and transducer statistics table: six columns from x 10, two
// header rows and two data rows per path (first direction, second direction).
#include "core/widgets/diagnosis/DiagnosisValues.h"

#include <QRect>
#include <array>

constexpr int STATS_COLUMNS = 6;
constexpr std::array<int, STATS_COLUMNS> STATS_COLUMN_WIDTHS = {40, 43, 49, 50, 58, 39};
constexpr int STATS_LEFT = 10;
constexpr int STATS_TOP = 36;
constexpr int STATS_HEADER_ROWS = 2;
constexpr int STATS_HEADER_HEIGHT = 20;
constexpr int STATS_ROW_HEIGHT = 14;
constexpr int STATS_TEXT_INSET = 6;   // texts end this far left of the cell's right edge
constexpr int STATS_PATH_INSET = 20;  // the path number ends this far left of it

// The columns of the table.
enum EStatsColumn { STATS_PATH = 0, STATS_DIRECTION, STATS_AGC, STATS_SNR, STATS_SOS, STATS_PERFORMANCE };

int StatsColumnLeft(int column);
// Header rows and data rows in all: 2 + 2 per path.
int StatsRowCount(int paths);
int StatsRowTop(int row);
int StatsRowHeight(int row);
// The cell of a row and column; the merged columns (speed of sound, performance) of a
// path's second row reach up over its first row.
QRect StatsCellRect(int row, int column);
bool IsMergedStatsColumn(int column);

// The fill of an AGC cell from the meter's AGC check (1 warning, 2 alarm); none otherwise.
EDiagState AgcCheckState(int check);
