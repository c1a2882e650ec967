// Writing values to a meter.
#include "core/meter/values/WriteValue.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>

namespace {

// Nobody waits for the write: the record goes with the request.
void Queue(const Cusewert* variant, CValuesMeter* meter, const CMbRecordRef& record, PostHandle window, int cookie)
{
    meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, record.get(), window, cookie);
}

} // namespace

bool WriteRegisters(const Cusewert* def, CValuesMeter* meter, const std::uint16_t* registers, PostHandle window, int cookie)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    const CMbRecordRef record = CMbRecordRef::New();
    std::copy_n(registers, std::clamp(variant->count, 0, static_cast<int>(MB_RESULT_REGS)), record->data);
    Queue(variant, meter, record, window, cookie);
    return true;
}

bool WriteText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles)
{
    QString oldValue;
    if (set) {
        const CMbRegisterSet registers(*set, meter->GetMaster());
        Cusewert::ReadText(def, oldValue, meter, &registers, nullptr, false);
    }
    const CMbRecordRef result = CMbRecordRef::New();
    if (!def->ParseToRegisters(meter, text, result->data, forFiles))
        return false;
    const Cusewert* variant = def->VariantOrSelf(meter);
    Queue(variant, meter, result, 0, 0);
    if (record && ValuesHost()) {
        QString message = Sprintf(u"%s (%s): ", variant->GetDisplayText(meter), def->macro);
        if (variant->GetType(meter) == TYPE_CODE)
            message += LoadLangString(IDS_CHANGED);
        else
            message += Sprintf(u"%s: %s %s: %s", LoadLangString(IDS_OLD_VALUE), oldValue,
                               LoadLangString(IDS_NEW_VALUE), text);
        ValuesHost()->AddHistoryEntry(meter->GetName(), message);
    }
    return true;
}
