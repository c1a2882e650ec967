#pragma once
// Reading parameter files of every form the program wrote: the current seven-column form,
// the five-column form of version 1 (with and without its version line) and the ANSI
// report form. The beginning of the file decides the form; the separator is the first ';'
// or TAB of the header line. A seven-column row is written from its hexadecimal column; a
// row whose value column does not read as the same registers is a bad row.
//
// Line numbers: the tag line is 1, the header 2 (a version line is not counted), each
// row one more. The error text collects the tag line and the header, each followed by
// "\n", then every bad row with its message; it is itself a CSV file, and it is emptied
// when no row was bad. A fault of the format abandons the file with "Datei <path>\nZeile
// <n>\n<reason>", which strict mode appends to the error text and lenient mode shows.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/usm/ParameterSetNumber.h" // PARAMETER_FILE_MAX_BYTES

#include <QString>
#include <QtGlobal>

class CCatalogueMeter;
class QIODevice;
class QObject;

// Appends the good rows of the file to the list (which is not cleared) and returns true
// when no row was bad. strict (the background check): messages go into the error text
// only, the file's catalogue version must be the meter's, an ANSI file must carry its
// title. Lenient: failures are shown in message boxes over owner, which they block.
bool ReadParameterFile(const CCatalogueMeter* meter, const QString& fileName, CParProtCore::ParList& list,
                       bool strict, QString& errorText, QObject* owner = nullptr);
// The same on an open device; fileName names it in messages.
bool ReadParameterDevice(const CCatalogueMeter* meter, QIODevice& file, const QString& fileName,
                         CParProtCore::ParList& list, bool strict, QString& errorText, QObject* owner = nullptr);
