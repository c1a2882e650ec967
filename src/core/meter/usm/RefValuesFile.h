#pragma once
// The reference-value file "<meter>.ref.csv": UTF-8 without a signature, CR LF, ';' between
// fields. Line 1 the header, line 2 "MesswerkNr <n>" (the measuring unit whose values they
// are), line 3 the long texts, line 4 "Time" and the value names, line 5 the metric units,
// then one line per filled flow class with its time and values.
#include "core/meter/values/ValueSlots.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

class CUSM;
class CUsmValueStore;

constexpr int REF_CLASS_COUNT = 24;
// A larger reference file is refused unread: one line a class of every cyclic value takes
// the program about 100 KB at most.
constexpr qint64 REF_VALUES_FILE_MAX_BYTES = 1024 * 1024;

// One flow class: empty, or the snapshot with the time it was taken (seconds since 1970) and
// the values in metric units (-1e22 for slots that are not cyclic).
struct sRefClass
{
    bool empty = true;
    std::int64_t time = 0;
    std::array<double, USM_SLOT_COUNT> values{};
};
using RefClasses = std::array<sRefClass, REF_CLASS_COUNT>;

struct sRefValuesFile
{
    // The serial number of line 2, once it was read.
    std::optional<std::uint32_t> serial;
    RefClasses classes;
    std::array<QString, USM_SLOT_COUNT> units;
};

// The serial number of line 2 of a file that begins with the header; none otherwise.
std::optional<std::uint32_t> RefValuesFileSerial(const QByteArray& bytes);

// Reads the file's bytes (path only names it in the status); the store tells which slots
// are cyclic. False with the status at the first fault; what was read before it stays in file.
bool ReadRefValuesFile(const QByteArray& bytes, const QString& path, const CUsmValueStore* store,
                       sRefValuesFile& file, QString& status);

// The file of the meter with its serial number and the filled classes.
QByteArray WriteRefValuesFile(const CUSM& meter, const RefClasses& classes);
