#pragma once
// strftime-style tick labels of time axes, in local time and the runtime locale's names
// and date and time forms, without touching the C library's locale.
#include <QString>
#include <QStringView>
#include <cstdint>

// The label of a time (seconds since 1970) by a strftime format (FormatStrfTime), at most
// 80 characters.
QString FormatChartTime(QStringView format, std::int64_t time);
