#pragma once
// Choosing a recorded log and reading it.
#include <memory>

class CLogData;
class CUSM;
class QWidget;

// Asks for a "*.log.csv" file, starting in the meter's inspection log folder, and reads it
// for the meter. Null when the user cancels or the file could not be read (the reader has
// said why).
std::unique_ptr<CLogData> OpenLogFile(QWidget* parent, CUSM* meter);
