/*
 * Takes a write from permission to recorded answer. MayWrite yields a pass, a Send function uses
 * it up, journals the history line and queues the request, and RecordAnswer closes the journal
 * entry. The caller's sSentWrite carries the request and the journal mark between the last two
 * steps, so it has to be kept until the answer is in.
 */
#include "core/meter/values/WriteGate.h"

#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/HistoryLines.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>

namespace {

// Kept before it goes: from the queue on, the meter may take it whatever becomes of us.
void BeginJournal(sSentWrite& sent, CValuesMeter* meter, const QString& history)
{
    // Without a history line or a host the mark stays 0, which RecordAnswer takes as nothing to
    // close.
    if (!history.isEmpty() && ValuesHost())
        sent.journal = ValuesHost()->BeginMeterWrite(meter->GetName(), NotConfirmedLine(history));
}

} // namespace

std::optional<CWritePass> MayWrite(EAct act, QString* reason)
{
    const auto pass = [reason]<EAct A>() -> std::optional<CWritePass> {
        if (std::optional<CActPass<A>> granted = MayAct<A>(reason, IDS_WRITE_LEVEL_NEEDED))
            return CWritePass(std::move(*granted));
        return std::nullopt;
    };
    // MayAct takes the act as a template argument, so each case picks the instantiation for a
    // value known only at run time. Other acts get no pass, and reason stays untouched.
    switch (act) {
    case EAct::WriteValue: return pass.operator()<EAct::WriteValue>();
    case EAct::ParametriseUsm: return pass.operator()<EAct::ParametriseUsm>();
    case EAct::CurveCorrection: return pass.operator()<EAct::CurveCorrection>();
    case EAct::VectorParametrisation: return pass.operator()<EAct::VectorParametrisation>();
    case EAct::ArchiveDelete: return pass.operator()<EAct::ArchiveDelete>();
    default: return std::nullopt;
    }
}

bool SendUserWrite(CWritePass, const sUserWrite& write, sSentWrite& sent, QString* reason)
{
    // Cleared first, so a refused write leaves no request and no mark from an earlier one.
    sent = {};
    const CTypedRegisters& typed = write.registers;
    // Only what the meter's version defines now: another version's register of the macro is
    // no value of this meter, and a version not known yet defines nothing.
    if (!Cusewert::ExistsFor(typed.Def(), write.meter)) {
        *reason = LoadLangString(IDS_WRITE_NOT_IN_VERSION);
        return false;
    }
    if (!HeldAsTyped(typed.Def(), write.meter, typed.data(), typed.Text(), typed.ForFiles(), reason))
        return false;
    const Cusewert* variant = typed.Def()->VariantForMeter(write.meter);
    CMbRecordRef request = CMbRecordRef::New();
    std::copy_n(typed.data(), std::clamp(variant->count, 0, kMaxRegisterCount), request->data);
    BeginJournal(sent, write.meter, write.history);
    write.meter->GetMaster()->QueueWriteRegisters(variant->reg, variant->count, request.get(), write.window,
                                                  write.cookie);
    // Moved only after the queue call has used request.get().
    sent.request = std::move(request);
    // Reached only once the request is queued, so a refused value leaves the earlier parameter
    // check standing.
    if (typed.Def()->GetProtection(write.meter) == PROT_CALIBRATION)
        write.meter->CalibrationValueWritten();
    return true;
}

bool SendCommandWrite(CWritePass pass, const sCommandWrite& write, sSentWrite& sent)
{
    sent = {};
    // Unlike SendUserWrite, this refusal gives no reason.
    if (pass.Act() != write.word.Act())
        return false;
    CMbRecordRef request = CMbRecordRef::New();
    request->data[1] = write.word.Value(); // where the master takes a single write's value
    BeginJournal(sent, write.meter, write.history);
    write.meter->GetMaster()->QueueWriteRegister(write.word.Register(), 1, request.get(), write.window, write.cookie,
                                                 write.word.Unit(), write.trace);
    sent.request = std::move(request);
    return true;
}

void RecordAnswer(sSentWrite& sent, const QString& meterName, const QString& line)
{
    // A journalled write is ended even with an empty line: after a refusal the history gets
    // nothing, but the kept entry must still go. The exchange zeroes the mark, so a second call
    // cannot end it again.
    if (sent.journal != 0 && ValuesHost())
        ValuesHost()->EndMeterWrite(std::exchange(sent.journal, 0), meterName, line);
    else if (!line.isEmpty() && ValuesHost())
        ValuesHost()->AddHistoryEntry(meterName, line);
    sent.request.Reset();
}
