#pragma once
// Writing a value to a meter: one write-multiple-registers request (function code 16) of
// the value's registers in the meter's catalogue version.
#include "core/meter/modbus/MbResult.h"
#include "core/platform/PostTarget.h"

#include <QString>
#include <cstdint>

class CMbId;
class CValuesMeter;
class Cusewert;
class QObject;

// Queues the register data (host order) of the definition's variant for the meter; the
// window, when given, receives WM_APP_MODBUS_DONE with the cookie. The request's record tells
// whether it went out.
CMbRecordRef WriteRegisters(const Cusewert* def, CValuesMeter* meter, const std::uint16_t* registers, PostHandle window,
                            int cookie);
// One value written on its own, heard as CValueWrites hears its writes: with record set the
// change goes to the meter history once the meter acknowledged it, with the old value read
// through set (empty without one); a write that fails is named in a box over owner. False,
// with nothing sent or recorded, when the text does not parse or the meter cannot hold it.
bool WriteText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles,
               QObject* owner);
