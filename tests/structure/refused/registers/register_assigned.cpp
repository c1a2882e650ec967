// A register of a parameter list entry set after its text was checked.
// refused with: lvalue required as left operand of assignment
#include "core/config/parsets/ParProtCore.h"

void Raise(CParProtCore::sParWert* w)
{
    (*w->regs)[0] = 5;
}
