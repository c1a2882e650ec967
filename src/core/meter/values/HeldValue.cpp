#include "core/meter/values/HeldValue.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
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
    std::uint16_t typed[kMaxRegisterCount] = {};
    if (def->ParseToRegisters(meter, text, typed, false) && std::equal(typed, typed + variant->count, held))
        return true;
    // A code is never shown, so it has no text to compare.
    if (variant->GetType(meter) == TYPE_CODE)
        return false;
    QString shown;
    return Cusewert::ReadText(def, shown, meter, &registers) == text.trimmed();
}
