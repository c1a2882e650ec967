#pragma once
// Whether a meter already holds a value a user asks to write: a page posts every field of
// its form, changed or not, and the meter's value must not be written (and recorded) again
// for each field the user left alone, nor changed by the rounding of the text it shows.
#include <QString>

class CMbId;
class CValuesMeter;
class Cusewert;

// How recent the meter's last answer must be for a value read before to count as its own.
constexpr int HELD_ANSWER_MS = 2000;

// True when the value's registers, as last read through set, are still the meter's
// (CModbusMaster::IsReadCurrent) and either equal what the text parses to or show as the
// text. False whenever that cannot be told: a value the meter's state of is unknown is
// written.
bool MeterHoldsText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId& set);
