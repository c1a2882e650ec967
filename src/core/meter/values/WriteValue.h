#pragma once
// Writing a value typed by the user to a meter: one write-multiple-registers request (function
// code 16) of the value's registers in the meter's catalogue version.
#include <QString>

class CMbId;
class CValuesMeter;
class Cusewert;
class QObject;

// One value written on its own, heard as CValueWrites hears its writes: with record set the
// change goes to the meter history once the meter acknowledged it, with the old value read
// through set (empty without one); a write that fails is named in a box over owner. False,
// with nothing sent or recorded, when the text does not parse, the meter cannot hold it or
// the user logged in may not write.
bool WriteText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles,
               QObject* owner);
