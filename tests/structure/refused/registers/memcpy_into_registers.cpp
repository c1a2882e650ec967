// Registers copied over a parameter list entry's after its text was checked.
// refused with: invalid conversion from 'const void\*' to 'void\*'
#include "core/config/parsets/ParProtCore.h"

#include <cstring>

void Overwrite(CParProtCore::sParWert* w, float value)
{
    std::memcpy(w->regs->data(), &value, sizeof value);
}
