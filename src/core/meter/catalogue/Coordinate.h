#pragma once
// The coordinate of a catalogue value as menus, lists and plot definitions show it.
#include <QString>

// "J-45" from the coordinate letters and number.
QString FormatCoordinate(const QString& letters, int number);
