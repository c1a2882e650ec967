#pragma once
// The save dialog of the program's exports (charts, trends, plot data, logbooks).
#include <QString>

class QWidget;

// A save dialog for a file with the extension ("jpg", "pdf", "csv"), asking before
// overwriting and starting in the folder the program's options give; empty when cancelled.
QString ChooseExportFile(QWidget* parent, const QString& extension);
