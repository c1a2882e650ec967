// A command word's value set from a typed text after the command was made.
// refused with: has no member named 'value'
#include "core/meter/values/WriteGate.h"

void Command(sCommandWrite& command, const QString& text)
{
    command.value = static_cast<std::uint16_t>(text.toUInt());
}
