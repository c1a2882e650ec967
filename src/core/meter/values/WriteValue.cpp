// Writing values to a meter.
#include "core/meter/values/WriteValue.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/ValueWrites.h"
#include "core/meter/values/ValuesInterfaces.h"

#include <algorithm>

CMbRecordRef WriteRegisters(const Cusewert* def, CValuesMeter* meter, const std::uint16_t* registers, PostHandle window,
                            int cookie)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    CMbRecordRef record = CMbRecordRef::New();
    std::copy_n(registers, std::clamp(variant->count, 0, static_cast<int>(MB_RESULT_REGS)), record->data);
    meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, record.get(), window, cookie);
    return record;
}

bool WriteText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles,
               QObject* owner)
{
    CValueWrites* writes = CValueWrites::Begin(owner);
    const bool queued = writes->Write(def, meter, text, set, record, forFiles);
    writes->End();
    return queued;
}
