#pragma once
// The error-text tables: per error code 0..207 its text in five languages and the path it
// concerns, read once from "fehtab.csv" and its language variants.
#include <QString>
#include <array>

constexpr int ERROR_CODE_COUNT = 208;
constexpr int ERROR_LINK_FAILED = 9999;    // the pseudo code of a failed link
constexpr int FIRST_WARNING_DEFAULT = 10000;
// A larger error-text table is refused unread: the program's own take a few kilobytes.
constexpr qint64 ERROR_TABLE_FILE_MAX_BYTES = 4 * 1024 * 1024;

// Path codes of an error.
constexpr int ERROR_PATH_NONE = 0x10;
constexpr int ERROR_PATH_BOTH = 0x20;
constexpr int ERROR_PATH_DIR1 = 0x40;
constexpr int ERROR_PATH_DIR2 = 0x80;

struct sErrorEntry
{
    std::array<QString, 5> texts;
    int pathCode = 0;
};

// The main file and the Russian, Polish and Spanish files, in this order.
struct sErrorTablePaths
{
    QString main, ru, pl, es;
};

// Reads the tables of the program folder once per run.
void LoadErrorTables();
// Reads the given files, replacing what was loaded before (tests name their own files).
void LoadErrorTableFiles(const sErrorTablePaths& paths);
const sErrorEntry& GetErrorEntry(int code);
int GetFirstWarningCode();

// The path an error text names ("Pfad 3", "P5", "pfad 2.1"); ERROR_PATH_NONE when none.
void ParseErrorPath(const QString& text, int* pathCode);
void LookupErrorText(QString* out, int code);
void GetErrorText(QString& out, int code);
