#pragma once
// The save dialog of the program's exports (charts, trends, plot data, logbooks).
#include <QString>

class QWidget;

enum class EExportFile { Jpg, Pdf, Csv };

// A save dialog for a file of the kind, asking before overwriting and starting in the folder
// the program's options give; empty when cancelled.
QString ChooseExportFile(QWidget* parent, EExportFile kind);
