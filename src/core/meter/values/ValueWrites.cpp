// Writing values to a meter and hearing the meter's answers.
#include "core/meter/values/ValueWrites.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/HistoryLines.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/meter/values/WriteGate.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

CValueWrites* CValueWrites::Begin(QObject* owner)
{
    return new CValueWrites(owner);
}

CValueWrites::CValueWrites(QObject* owner)
    : QObject(QCoreApplication::instance())
    , m_owner(owner)
    , m_target(this)
{
}

bool CValueWrites::Write(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record,
                         bool forFiles)
{
    QString oldValue;
    if (set) {
        const CMbRegisterSet registers(*set, meter->GetMaster());
        Cusewert::ReadText(def, oldValue, meter, &registers, nullptr, false);
    }
    QString refusal;
    const std::optional<CTypedRegisters> typed = TypedRegisters(def, meter, text, forFiles, &refusal);
    // A field left empty holds nothing to write, and nothing to name (an empty text is a
    // value of a text, which takes it).
    if (!typed && text.trimmed().isEmpty())
        return false;
    const Cusewert* variant = def->VariantOrSelf(meter);
    const bool code = variant->GetType(meter) == TYPE_CODE;
    const QString name = Sprintf(u"%s (%s)", variant->GetDisplayText(meter), def->macro);
    sWrite write;
    write.meter = meter->GetName();
    write.value = code ? name : Sprintf(u"%s: %s %s", name, LoadLangString(IDS_NEW_VALUE), text);
    if (record) {
        const QString change = code ? LoadLangString(IDS_CHANGED)
                                    : Sprintf(u"%s: %s %s: %s", LoadLangString(IDS_OLD_VALUE),
                                              HistoryValueText(def, meter, oldValue), LoadLangString(IDS_NEW_VALUE),
                                              HistoryValueText(def, meter, text));
        write.history = Sprintf(u"%s: %s", name, change);
    }
    // A value the meter would not hold as typed is named in the box with its reason, as the
    // meter's own refusals are.
    if (!typed) {
        write.failure = refusal;
        m_writes.push_back(std::move(write));
        return false;
    }
    const sUserWrite user{.meter = meter,
                          .registers = *typed,
                          .history = write.history,
                          .window = m_target.handle(),
                          .cookie = static_cast<int>(m_writes.size())};
    std::optional<CWritePass> pass = MayWrite(EAct::WriteValue, &write.failure);
    const bool sent = pass && SendUserWrite(std::move(*pass), user, write.sent, &write.failure);
    m_writes.push_back(std::move(write));
    if (sent)
        ++m_waiting;
    return sent;
}

bool CValueWrites::WriteCommand(sCommandWrite command)
{
    sWrite write;
    write.meter = command.meter->GetName();
    write.value = command.history;
    write.history = command.history;
    command.window = m_target.handle();
    command.cookie = static_cast<int>(m_writes.size());
    std::optional<CWritePass> pass = MayWrite(command.word.Act(), &write.failure);
    const bool sent = pass && SendCommandWrite(std::move(*pass), command, write.sent);
    m_writes.push_back(std::move(write));
    if (sent)
        ++m_waiting;
    return sent;
}

void CValueWrites::End(std::function<void()> answered)
{
    m_ended = true;
    m_answered = std::move(answered);
    // Never from inside the caller (an edit that ends, a page's navigation): from the loop.
    if (m_waiting == 0)
        QMetaObject::invokeMethod(this, [this] { Report(); }, Qt::QueuedConnection);
}

bool CValueWrites::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) != WM_APP_MODBUS_DONE)
        return QObject::event(e);
    const auto* done = static_cast<const CAppEvent*>(e);
    OnDone(done->wParam(), done->lParam());
    return true;
}

void CValueWrites::OnDone(std::uintptr_t code, std::intptr_t cookie)
{
    if (cookie < 0 || cookie >= static_cast<std::intptr_t>(m_writes.size()))
        return;
    sWrite& write = m_writes[static_cast<std::size_t>(cookie)];
    QString history = write.history;
    // A write that went out and got no answer may have been taken; one the meter answered
    // with a refusal, or that never went out, was not.
    if (code == MB_DONE_NO_REPLY) {
        write.failure = LoadLangString(IDS_WRITE_NOT_CONFIRMED);
        if (!history.isEmpty())
            history = NotConfirmedLine(history);
    } else if (code == MB_DONE_INVALID_DATA || (code != MB_DONE_OK && write.sent.request->sent)) {
        write.failure = LoadLangString(IDS_WRITE_REFUSED);
        history.clear();
    } else if (code != MB_DONE_OK) {
        write.failure = LoadLangString(IDS_WRITE_NOT_SENT);
        history.clear();
    }
    RecordAnswer(write.sent, write.meter, history);
    if (--m_waiting == 0 && m_ended)
        Report();
}

void CValueWrites::Report()
{
    if (m_answered)
        std::exchange(m_answered, {})();
    // One paragraph per meter, in the order the values were written.
    QStringList meters;
    for (const sWrite& write : m_writes) {
        if (!write.failure.isEmpty() && !meters.contains(write.meter))
            meters << write.meter;
    }
    QStringList paragraphs;
    for (const QString& meter : meters) {
        QString paragraph = Sprintf(LoadLangString(IDS_WRITES_NOT_DONE), meter);
        for (const sWrite& write : m_writes) {
            if (write.meter == meter && !write.failure.isEmpty())
                paragraph += Sprintf(u"\n%s – %s", write.value, write.failure);
        }
        paragraphs << paragraph;
    }
    deleteLater();
    if (!paragraphs.isEmpty())
        ShowMessageBoxFor(m_owner.data(), MB_OK | MB_ICONWARNING, u"%s", paragraphs.join(u"\n\n"));
}
