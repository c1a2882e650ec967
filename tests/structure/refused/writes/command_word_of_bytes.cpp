// A command word made of bytes, beside the catalogue's list.
// refused with: no matching function for call to 'bit_cast<CCommandWord>
#include "core/meter/values/WriteGate.h"

#include <bit>

struct sWord
{
    EAct act;
    int reg;
    std::uint16_t value;
    std::uint8_t unit;
};

bool SendGain(CWritePass pass, CValuesMeter* meter, sSentWrite& sent)
{
    const sCommandWrite write{.meter = meter,
                              .word = std::bit_cast<CCommandWord>(sWord{EAct::WriteValue, 1116, 7, 1}),
                              .trace = 0,
                              .history = {},
                              .window = 0,
                              .cookie = 0};
    return SendCommandWrite(std::move(pass), write, sent);
}
