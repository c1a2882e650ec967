#pragma once
// Saving any chart of the program as a JPEG of a chosen pixel size, and printing it at a
// chosen size and position on the page; plus the step the trend export shares with them:
// reading a pixel size from two fields.
#include <QSize>
#include <QString>

class CChart;
class CSparkColorEdit;
class QWidget;

// Asks for the size (the dialog's caption is the text of captionId), then for the file,
// and writes the JPEG. Cancelling either dialog ends it without writing.
void ExportChartJpeg(QWidget* parent, CChart* chart, unsigned captionId);

// Writes the JPEG of that size; a file that cannot be written is reported, and false.
bool WriteChartJpeg(QWidget* parent, const CChart* chart, const QString& path, QSize size);

// Asks for the printer, the print size and margins and prints the chart on one page.
void PrintChart(QWidget* parent, CChart* chart, const QString& title);

// The size typed into two fields: a field without a number keeps its preset value. A size
// an image may not have is explained in a message box and the offending field takes the
// focus; the result is then false.
bool TakeExportSize(QWidget* owner, CSparkColorEdit* width, CSparkColorEdit* height, QSize preset, QSize* size);
