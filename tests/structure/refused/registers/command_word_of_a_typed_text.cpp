// A typed text turned into a command word by a helper beside the typed check.
// refused with: CCommandWord::CCommandWord\(EAct, int, uint16_t, uint8_t\)' is private within this context
#include "core/meter/values/WriteGate.h"

sCommandWrite Command(CValuesMeter* meter, const QString& text)
{
    return {.meter = meter,
            .word = CCommandWord(EAct::ArchiveDelete, 1116, static_cast<std::uint16_t>(text.toUInt()), 1),
            .trace = 0,
            .history = {},
            .window = 0,
            .cookie = 0};
}
