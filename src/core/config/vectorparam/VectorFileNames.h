#pragma once
// Names of the files the vector parametrisation writes, and its date texts.
//
// A body data file below the base directory gives files of its own name and subfolders
// below the documentation (parameter) directory: "<base>/B1/Body_4711.txt" on 5 March 2024
// gives "<docu>/B1/Body_4711__Docu_5Mar24.LOG" and "<param>/B1/Body_4711__Param_5Mar24.CSV".
// One outside the base directory gives "<docu>/__Docu_5Mar24.LOG" and
// "<param>/__Param_5Mar24.CSV". While a file of the name exists, "_1", "_2", ... is added
// before the extension, in the same folder: the proposal of a new file (core/util/NewFile.h).
#include "core/util/NewFile.h"

#include <QDate>
#include <QString>

// "%d%s%02d": day of the month, English month abbreviation, year modulo 100 ("5Mar24").
QString GetFileDateText(const QDate& date);
// Today as the date field shows it: day first for German (language 0), month first for
// every other language, "%02d.%02d.%d".
QString GetTodayText(int language, const QDate& date);

// None (an empty path) without a body data file. The base directory counts only as whole
// folders.
CNewFileName MakeDocuFileName(const QString& bodyFile, const QString& baseDir, const QString& docuDir, const QDate& date);
CNewFileName MakeParamFileName(const QString& bodyFile, const QString& baseDir, const QString& paramDir, const QDate& date);
