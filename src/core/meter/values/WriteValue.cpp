// Writing values to a meter.
#include "core/meter/values/WriteValue.h"

#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"

#include <algorithm>

namespace {

constexpr unsigned IDS_NEW_VALUE = 668;
constexpr unsigned IDS_OLD_VALUE = 669;
constexpr unsigned IDS_CHANGED = 1613;

void Queue(const Cusewert* variant, CUSM* meter, sMbResult* record, PostHandle window, int cookie)
{
    meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, record, window, cookie);
    record->Release();
}

} // namespace

bool WriteRegisters(const Cusewert* def, CUSM* meter, const std::uint16_t* registers, PostHandle window, int cookie)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    auto* record = new sMbResult;
    std::copy_n(registers, std::clamp(variant->count, 0, static_cast<int>(MB_RESULT_REGS)), record->data);
    Queue(variant, meter, record, window, cookie);
    return true;
}

bool WriteText(const Cusewert* def, CUSM* meter, const QString& text, CMbId* set, bool record, bool forFiles)
{
    QString oldValue;
    if (set) {
        const CMbRegisterSet registers(*set, meter->GetMaster());
        Cusewert::ReadText(def, oldValue, meter, &registers, nullptr, false);
    }
    auto* result = new sMbResult;
    if (!def->ParseToRegisters(meter, text, result->data, forFiles)) {
        result->Release();
        return false;
    }
    const Cusewert* variant = def->VariantOrSelf(meter);
    Queue(variant, meter, result, 0, 0);
    if (record && AppCore()) {
        QString message = Sprintf(u"%s (%s): ", variant->GetDisplayText(meter), def->macro);
        if (variant->GetType(meter) == TYPE_CODE)
            message += LoadLangString(IDS_CHANGED);
        else
            message += Sprintf(u"%s: %s %s: %s", LoadLangString(IDS_OLD_VALUE), oldValue,
                               LoadLangString(IDS_NEW_VALUE), text);
        AppCore()->AddHistoryEntry(meter->GetName(), message);
    }
    return true;
}
