// Typed registers overwritten whole, bytes copied over the object the conversion made.
// refused with: Werror=class-memaccess
#include "core/meter/values/HeldAsTyped.h"

#include <cstring>

void Overwrite(CTypedRegisters& typed, const CTypedRegisters& other)
{
    std::memcpy(&typed, &other, sizeof typed);
}
