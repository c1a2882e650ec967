#pragma once
// What the meter history says of a write: one rule for every writer, so that one register's
// values read alike whichever window wrote them and in whichever language.
#include <QString>

class CCatalogueMeter;
class Cusewert;

// A value as the history gives it: a floating-point number with '.' as its decimal mark in
// every language (as typed or shown, with either mark); any other value unchanged.
QString HistoryValueText(const Cusewert* def, const CCatalogueMeter* meter, const QString& text);

// The history line of a write sent without the meter's answer: the meter may hold it.
QString NotConfirmedLine(const QString& line);
