#pragma once
// The meter body number a parameter file names: the value of its row of the macro
// "MesswerkNr" (coordinate C-1 of the catalogue). A stored parameter set "<meter>.par.cfg" is
// thereby the set of one measuring unit (core/meter/usm/MeterFiles.h).
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <optional>

// A larger parameter file is refused unread. The program writes a meter's set of about 120
// parameters in under 10 KB: a megabyte leaves room for a hundred times that and reads in a
// fraction of a second, while a file of a million rows would hold a window for seconds and
// fill the error file with as many.
constexpr qint64 PARAMETER_FILE_MAX_BYTES = 1024 * 1024;

// The number of the file's MesswerkNr row, in any of the forms the parameter file reader
// takes (core/config/parsets/ParFileReader.h); none when the file has no such row or its value
// is no number ("???": the register was not read).
std::optional<std::uint32_t> ParameterSetNumber(const QByteArray& bytes);
