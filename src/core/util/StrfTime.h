#pragma once
// strftime in our own hands: the conversions of a time (seconds since 1970) in local time,
// with the runtime locale's names and date and time forms, without touching the C
// library's locale.
#include <QString>
#include <QStringView>
#include <cstdint>

// Understood: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %% (a '#'
// after '%' is ignored); any other conversion stays as written. No length limit.
QString FormatStrfTime(QStringView format, std::int64_t time);
