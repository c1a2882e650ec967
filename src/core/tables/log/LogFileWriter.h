#pragma once
// Writes a recorded log in the "*.log.csv" form: the tag line with the sample count, one
// header line per slot that is not a column, an empty line, the label, name and unit rows
// of the columns (the history slots in use), then one row per sample, oldest first.
#include <QIODevice>

class CLogData;

// False as soon as the device refuses bytes; what was written before stays.
bool WriteLogFile(const CLogData& log, QIODevice& device);
