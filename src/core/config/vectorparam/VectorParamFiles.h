#pragma once
// The two files a vector parametrisation leaves after a write: the parameter file (the
// five-column form "Quorvalent Configuration File v001" that the parameter-file reader
// takes) and the documentation file (everything calculated, the values written, and a
// last line "MD5: " with the digest of every byte before the empty line above it). Both
// are UTF-8 with a byte-order mark, end every line with CR LF, separate fields with the
// CSV separator option and are written whole or not at all.
#include "core/config/vectorparam/VectorRows.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class CUSM;
class Cusewert;

// One value written: the definition of its macro for the meter, the value as written and
// the unit the plug-in gave.
struct sVectorWriteItem
{
    const Cusewert* def = nullptr;
    QString value;
    QString unit;
};

// The user's entries the documentation file names.
struct sVectorDocuHeader
{
    QString inspector;
    QString date;
    QString deviceNumber;
    QString sensorType;
    QString bodyNumber;
    QString bodyFile;
};

inline const QString VP_DOCU_TAG = QStringLiteral("Quorvalent Documentation File v002");
inline const QString VP_MD5_PREFIX = QStringLiteral("MD5: ");

// The nine column titles of the grids in the user-interface language.
QStringList VectorColumnTitles();

// The files' texts (without the byte-order mark), stamped with the clock's local time.
QString ParameterLogText(const CUSM* meter, const std::vector<sVectorWriteItem>& items, QChar separator);
QString DocumentationText(const CUSM* meter, const CVectorRows& statistical, const CVectorRows& write,
                          const std::vector<sVectorWriteItem>& items, const sVectorDocuHeader& header,
                          QChar separator);

// Write the files, creating their folder. A failure is shown to the user and leaves a file
// that was there as it was; false then.
bool WriteParameterLog(const CUSM* meter, const QString& path, const std::vector<sVectorWriteItem>& items);
bool WriteDocumentationFile(const CUSM* meter, const QString& path, const CVectorRows& statistical,
                            const CVectorRows& write, const std::vector<sVectorWriteItem>& items,
                            const sVectorDocuHeader& header);
