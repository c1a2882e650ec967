// A value written through the gate on a level compared beside MayAct, with no pass.
// refused with: could not convert 'write' from 'const sUserWrite' to 'CWritePass'
#include "core/app/AppCore.h"
#include "core/meter/values/WriteGate.h"

bool Write(const sUserWrite& write, sSentWrite& sent, QString* reason)
{
    return AppCore()->GetUserLevel() >= ActLevel(EAct::WriteValue) && SendUserWrite(write, sent, reason);
}
