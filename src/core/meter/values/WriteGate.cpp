#include "core/meter/values/WriteGate.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/HistoryLines.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>

namespace {

// Kept before it goes: from the queue on, the meter may take it whatever becomes of us.
void BeginJournal(sSentWrite& sent, CValuesMeter* meter, const QString& history)
{
    if (!history.isEmpty() && ValuesHost())
        sent.journal = ValuesHost()->BeginMeterWrite(meter->GetName(), NotConfirmedLine(history));
}

} // namespace

bool SendUserWrite(const sUserWrite& write, sSentWrite& sent, QString* reason)
{
    sent = {};
    if (!MayAct(write.act, reason, IDS_WRITE_LEVEL_NEEDED))
        return false;
    if (!HeldAsTyped(write.def, write.meter, write.registers, write.text, write.forFiles, reason))
        return false;
    const Cusewert* variant = write.def->VariantOrSelf(write.meter);
    CMbRecordRef request = CMbRecordRef::New();
    std::copy_n(write.registers, std::clamp(variant->count, 0, static_cast<int>(MB_RESULT_REGS)), request->data);
    BeginJournal(sent, write.meter, write.history);
    write.meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, request.get(), write.window,
                                                  write.cookie);
    sent.request = std::move(request);
    return true;
}

bool SendCommandWrite(const sCommandWrite& write, sSentWrite& sent, QString* reason)
{
    sent = {};
    if (!MayAct(write.act, reason, IDS_WRITE_LEVEL_NEEDED))
        return false;
    CMbRecordRef request = CMbRecordRef::New();
    request->data[1] = write.value; // where the master takes a single write's value
    BeginJournal(sent, write.meter, write.history);
    write.meter->GetMaster()->QueueWriteRegister(write.address, 1, request.get(), write.window, write.cookie,
                                                 write.unit, write.trace);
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
