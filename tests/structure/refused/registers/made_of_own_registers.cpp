// Typed registers made of registers of its own, beside the held-as-typed conversion.
// refused with: CTypedRegisters::CTypedRegisters\(.*\)' is private within this context
#include "core/meter/values/HeldAsTyped.h"

CTypedRegisters Typed(const Cusewert* def, const QString& text)
{
    const std::uint16_t registers[kMaxRegisterCount] = {0xFFFF, 0xFFFF};
    return CTypedRegisters(def, text, false, registers);
}
