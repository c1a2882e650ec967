// A text parsed into registers beside the held-as-typed check and handed to the write gate.
// refused with: could not convert 'registers' from 'uint16_t \[20\]' .* to 'CTypedRegisters'
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/meter/values/WriteGate.h"

bool Write(const Cusewert* def, CValuesMeter* meter, const QString& text, sSentWrite& sent, QString* reason)
{
    std::uint16_t registers[kMaxRegisterCount] = {};
    def->ParseToRegisters(meter, text, registers, false);
    std::optional<CWritePass> pass = MayWrite(EAct::WriteValue, reason);
    const sUserWrite write{.meter = meter, .registers = registers, .history = {}, .window = 0, .cookie = 0};
    return pass && SendUserWrite(std::move(*pass), write, sent, reason);
}
