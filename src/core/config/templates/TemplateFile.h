#pragma once
// Report template files (*.rpr): text lines, UTF-16LE after FF FE (the form the editor
// writes), else text in the ANSI code page. A line ends at LF; a CR before it is dropped.
#include "core/util/ReadableFile.h"
#include "core/util/UserActs.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// A larger template is refused unread. The program's templates take a few kilobytes; 4 MB
// hold a hundred thousand lines, far more than any report draws.
constexpr qint64 TEMPLATE_FILE_MAX_BYTES = 4 * 1024 * 1024;

// Every line in file order, empty ones included; text after the last LF is a line of its
// own when it is not empty. False when the file is refused (core/util/ReadableFile.h), with
// the reason in refusal when given.
bool ReadTemplateLines(const QString& path, QStringList& lines, sReadRefusal* refusal = nullptr);
// The same from a device opened by the caller, at its start.
void ReadTemplateLines(QIODevice& device, QStringList& lines);

// The lines the interpreter runs: trailing white space removed, empty lines dropped.
QStringList KeptTemplateLines(const QStringList& lines);

// FF FE, then every line followed by "\n", all as UTF-16LE. The file is replaced only when
// all of it is on the disk; false otherwise, with the reason in error when given. The Report
// editor's Save, with its act's pass.
bool SaveTemplateFile(CActPass<EAct::ReportEditor> pass, const QString& path, const QStringList& lines,
                      QString* error = nullptr);
// The same into a new temporary file, whose name goes into path (the editor's test); false,
// path empty, when no temporary name could be made.
bool SaveTemporaryTemplate(const QStringList& lines, QString* path, QString* error = nullptr);
