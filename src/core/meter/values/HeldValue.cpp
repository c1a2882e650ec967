#include "core/meter/values/HeldValue.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValuesInterfaces.h"

#include <algorithm>

bool MeterHoldsText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId& set)
{
    CModbusMaster* master = meter->GetMaster();
    const CMbRegisterSet registers(set, master);
    std::uint16_t held[kMaxRegisterCount] = {};
    const Cusewert* variant = def->ReadRegisters(meter, &registers, held);
    if (!variant || variant->count < 1 || !master->IsReadCurrent(variant->reg, variant->count, HELD_ANSWER_MS))
        return false;
    // A text the meter cannot hold as typed is not held, whatever bits it would leave: -1
    // typed over an unsigned 4294967295 is a value to refuse, not one to skip.
    QString refusal;
    const std::optional<CTypedRegisters> typed = TypedRegisters(def, meter, text, false, &refusal);
    if (!typed)
        return false;
    if (std::equal(typed->data(), typed->data() + variant->count, held))
        return true;
    // A code is never shown, so it has no text to compare.
    if (variant->GetType(meter) == TYPE_CODE)
        return false;
    QString shown;
    return Cusewert::ReadText(def, shown, meter, &registers) == text.trimmed();
}
