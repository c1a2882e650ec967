#pragma once
// The meter an entry of a value list or a curve of a plot definition is read from: the
// meter of the window that shows it, every meter of the site, or one meter of the site. The
// files write it as "SELECTED_USM", "ALL_USM" or the meter's position in the site's meter
// list.
#include <QString>

class CUSM;

constexpr int SELECTED_USM = -1;
constexpr int ALL_USM = -2;
// An entry that names one meter of the site.
constexpr int FIXED_USM = 0;

// Reads the file's text: false when it is none of the three forms or names a position
// outside the site's meter list. A position is read as "%u" reads it (blanks, a sign,
// digits; the rest ignored).
bool ReadListUsm(const QString& text, int& which, CUSM*& meter);
// The file's text of an entry's meter.
QString ListUsmFileText(int which, const CUSM* meter);
// "sel", "all" or the meter's name.
QString ListUsmShortText(int which, const CUSM* meter);
