#pragma once
// The fixed words of the recorded log file "*.log.csv" and the texts its reader and writer
// show. The file is UTF-8 without signature, its lines end with CR LF, its fields are
// separated by ';' and never quoted.
#include "core/meter/values/ValueSlots.h"

#include <QChar>
#include <QStringView>
#include <QtGlobal>

inline constexpr QStringView LOG_FILE_TAG = u"Quorvalent Log File V1";
inline constexpr QStringView LOG_FILE_COUNT = u"Count=";
inline constexpr QStringView LOG_FILE_TIME_NAME = u"Time";
inline constexpr QStringView LOG_FILE_LINE_END = u"\r\n";
inline constexpr QChar LOG_FILE_SEPARATOR = u';';
// A log the program writes holds at most the live history; a larger count only comes from
// a damaged file and would ask for memory the program cannot have.
constexpr int LOG_FILE_MAX_COUNT = USM_HISTORY_DEPTH;
// A larger file is refused unread. The reader takes at most that many rows of a time and
// every slot's field of at most 64 characters, about 130 MB; a log the program writes of
// four hours and every value is about 30 MB.
constexpr qint64 LOG_FILE_MAX_BYTES = 256 * 1024 * 1024;

