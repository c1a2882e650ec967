#pragma once
// Report template files (*.rpr): text lines, UTF-16LE after FF FE (the form the editor
// writes), else text in the ANSI code page. A line ends at LF; a CR before it is dropped.
#include <QIODevice>
#include <QString>
#include <QStringList>

// Every line in file order, empty ones included; text after the last LF is a line of its
// own when it is not empty. False when the file cannot be opened (errno tells why).
bool ReadTemplateLines(const QString& path, QStringList& lines);
// The same from a device opened by the caller, at its start.
void ReadTemplateLines(QIODevice& device, QStringList& lines);

// The lines the interpreter runs: trailing white space removed, empty lines dropped.
QStringList KeptTemplateLines(const QStringList& lines);

// FF FE, then every line followed by "\n", all as UTF-16LE. The file is replaced only when
// all of it is on the disk; false otherwise, with the reason in error when given.
bool SaveTemplateFile(const QString& path, const QStringList& lines, QString* error = nullptr);
