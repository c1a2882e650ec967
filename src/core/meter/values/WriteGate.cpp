#include "core/meter/values/WriteGate.h"

#include "core/meter/catalogue/CatalogueOptions.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/HistoryLines.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>

namespace {

// The level the user logged in now has, when it is below the one needed.
bool BelowLevel(int level, int* now)
{
    *now = CatalogueOptions().userLevel;
    return *now < level;
}

} // namespace

bool MayWriteAtLevel(int level, QString* reason)
{
    int now = 0;
    if (!BelowLevel(level, &now))
        return true;
    *reason = Sprintf(LoadLangString(IDS_WRITE_LEVEL_TOO_LOW), UserLevelName(level), UserLevelName(now));
    return false;
}

bool SendUserWrite(const sUserWrite& write, sSentWrite& sent, QString* reason)
{
    sent = {};
    if (int now = 0; BelowLevel(write.level, &now)) {
        *reason = Sprintf(LoadLangString(IDS_WRITE_LEVEL_NEEDED), UserLevelName(write.level), UserLevelName(now));
        return false;
    }
    if (!HeldAsTyped(write.def, write.meter, write.registers, write.text, write.forFiles, reason))
        return false;
    const Cusewert* variant = write.def->VariantOrSelf(write.meter);
    CMbRecordRef request = CMbRecordRef::New();
    std::copy_n(write.registers, std::clamp(variant->count, 0, static_cast<int>(MB_RESULT_REGS)), request->data);
    // Kept before it goes: from the queue on, the meter may take it whatever becomes of us.
    if (!write.history.isEmpty() && ValuesHost())
        sent.journal = ValuesHost()->BeginMeterWrite(write.meter->GetName(), NotConfirmedLine(write.history));
    write.meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, request.get(), write.window,
                                                  write.cookie);
    sent.request = std::move(request);
    return true;
}

void RecordAnswer(sSentWrite& sent, const QString& meterName, const QString& line)
{
    if (sent.journal != 0 && ValuesHost())
        ValuesHost()->EndMeterWrite(std::exchange(sent.journal, 0), meterName, line);
    else if (!line.isEmpty() && ValuesHost())
        ValuesHost()->AddHistoryEntry(meterName, line);
    sent.request.Reset();
}
