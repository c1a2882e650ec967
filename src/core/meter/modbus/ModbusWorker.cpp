// The worker thread of a master: opens and reopens the link, serves one queued request
// per turn and reads the registered blocks pass after pass.
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/modbus/LinkOpenHook.h"
#include "core/meter/modbus/MbSerialLink.h"
#include "core/meter/modbus/MbTcpLink.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/Format.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <poll.h>

void ModbusWorkerThread(CModbusMaster* master)
{
    const CThreadSignalStack signalStack;
    master->RunWorker();
}

void CModbusMaster::Pause(int ms)
{
    m_stopEvent->Sleep(ms);
}

void CModbusMaster::IdlePause()
{
    if (m_stopEvent->WaitFd(m_wake.fd(), POLLIN, Timeouts().idlePause) > 0)
        m_wake.Consume();
}

void CModbusMaster::RunWorker()
{
    m_serialLink = std::make_unique<CMbSerialLink>(LinkContext());
    m_tcpLink = std::make_unique<CMbTcpLink>(LinkContext());
    m_commError = true;
    m_pacer.Reset();
    auto pass = std::make_unique<sPass>();
    while (m_running)
        Turn(*pass);
    m_serialLink->Close(false);
    m_tcpLink->Close();
    m_linkState = ELinkState::Closed;
    m_link = nullptr;
    m_serialLink.reset();
    m_tcpLink.reset();
}

sMbLinkContext CModbusMaster::LinkContext()
{
    sMbLinkContext context;
    context.stop = m_stopEvent.get();
    context.timeouts = [this] { return Timeouts(); };
    context.log = [this](const QString& text) { Log(text); };
    context.requestReopen = [this] { m_requests.reopen = true; };
    context.answersAtOnce = [this] { return IsTcpReady(); };
    return context;
}

sMbLinkTarget CModbusMaster::LinkTarget() const
{
    std::lock_guard guard(m_settingsLock);
    sMbLinkTarget target;
    target.port = m_settings.comPort;
    target.baudRate = m_settings.baudRate;
    target.dataBits = m_dataBits;
    target.parity = m_parity;
    target.stopBits = m_stopBits;
    target.charTimeout = m_settings.charTimeout;
    target.address = m_activeIp;
    target.tcpPort = m_activePort;
    return target;
}

void CModbusMaster::CloseLinks()
{
    if (m_serialLink->IsOpen())
        m_serialLink->Close();
    m_tcpLink->Close();
    m_linkState = ELinkState::Closed;
}

void CModbusMaster::Reopen(bool tcp)
{
    const int idlePause = Timeouts().idlePause;
    if (m_linkState != ELinkState::Closed) {
        // However the link broke (closed by the peer, answered with something that is not a
        // reply, fed an endless stream of bytes), it is opened again only when its pause is over.
        m_pacer.Ended(MbNowMs(), idlePause);
        CloseLinks();
    }
    if (m_requests.atOnce.exchange(false))
        m_pacer.Reset();
    const std::int64_t now = MbNowMs();
    if (!m_pacer.Due(now))
        return;
    m_pacer.Opening(now);
    if (!(tcp ? ConnectTcp() : OpenComPort()))
        m_pacer.Ended(MbNowMs(), idlePause);
}

bool CModbusMaster::OpenComPort()
{
    CloseLinks();
    // Taken before the settings are read: settings that come during the open ask for the
    // link again, instead of being taken for the ones it was opened with.
    m_requests.reopen = false;
    const sMbLinkTarget target = LinkTarget();
    AtLinkOpen();
    if (!m_serialLink->Open(target)) {
        m_requests.reopen = true;
        return false;
    }
    {
        std::lock_guard guard(m_settingsLock);
        m_openPortName = target.port;
    }
    m_linkState = ELinkState::SerialOpen;
    return ApplyComSettings();
}

bool CModbusMaster::ApplyComSettings()
{
    m_requests.reapply = false;
    m_serialLink->Apply(LinkTarget());
    return true;
}

bool CModbusMaster::ConnectTcp()
{
    CloseLinks();
    m_requests.reopen = false;
    const sMbLinkTarget target = LinkTarget();
    AtLinkOpen();
    if (!m_tcpLink->Open(target)) {
        m_requests.reopen = true;
        return false;
    }
    m_linkState = ELinkState::TcpConnected;
    // The probe tells whether the meter answers, not only whether its port accepts.
    m_probe.event.reset();
    m_probe.result = MB_PROBE_PENDING;
    m_probe.references = 1;
    QueueReadRegister(MB_PROBE_REGISTER, &m_probe, 0, MB_PROBE_PENDING, 0, 0);
    return true;
}

void CModbusMaster::PlanNextBlock(sPass& pass)
{
    sReadBlock& block = pass.block;
    int from = 0;
    if (block.count == 0)
        pass.lastStart = 0;
    else
        from = block.resume;
    block.unit = m_unit;
    std::lock_guard guard(m_valueLock);
    const sPlannedBlock planned = MbPlanBlock(m_values, from);
    block.start = planned.start;
    block.count = planned.count;
    block.resume = planned.resume;
    if (planned.count != 0)
        pass.lastStart = planned.start;
}

template<class Visit>
void CModbusMaster::ForEachEntryOf(const sReadBlock& block, Visit&& visit)
{
    for (sWert* entry = m_values; entry && entry->address < block.start + block.count; entry = entry->next) {
        if (entry->address < block.start)
            continue;
        // An entry that reaches past the block was not planned into it.
        if (entry->address + entry->count > block.start + block.count)
            continue;
        visit(*entry);
    }
}

void CModbusMaster::StoreBlock(const sReadBlock& block)
{
    std::lock_guard guard(m_valueLock);
    ForEachEntryOf(block, [&block](sWert& entry) {
        std::copy_n(block.data + (entry.address - block.start), entry.count, entry.buffer);
        entry.updated = true;
        entry.writtenSinceRead = false;
        ++entry.reads;
    });
    m_lastAnswerMs = MbNowMs();
}

void CModbusMaster::FailBlock(const sReadBlock& block)
{
    // At once, not at the end of the pass: on a serial line a pass of unanswered blocks
    // takes seconds, in which every reader would show the last registers as the meter's.
    std::lock_guard guard(m_valueLock);
    ForEachEntryOf(block, [](sWert& entry) { entry.updated = false; });
}

void CModbusMaster::Lose()
{
    // The count first: whoever sees the error also sees the loss.
    ++m_losses;
    m_commError = true;
}

void CModbusMaster::CountPass()
{
    {
        std::lock_guard guard(m_passLock);
        ++m_passes;
    }
    m_passEnded.notify_all();
}

std::uint64_t CModbusMaster::Passes() const
{
    std::lock_guard guard(m_passLock);
    return m_passes;
}

bool CModbusMaster::WaitForPass(std::uint64_t seen, std::chrono::microseconds timeout)
{
    std::unique_lock lock(m_passLock);
    return m_passEnded.wait_for(lock, timeout, [&] { return m_passes > seen; });
}

void CModbusMaster::EndPass(sPass& pass)
{
    // First of all: a reader waiting for its registrations' data finds them in this pass.
    CountPass();
    if (pass.lastStart == 0)
        IdlePause();
    if (pass.queries > 0 && pass.answered == 0)
        ++m_losses;
    // The state first: whoever reads the log line finds the link good.
    const bool recovered = !pass.failed && m_commError;
    m_commError = pass.failed;
    if (recovered)
        Log(LoadLangString(IDS_MODBUS_OK));
    pass.failed = false;
    Log(Sprintf(u"totalqueries=%d,totalregs=%d\n", pass.queries, pass.registers));
    pass.queries = pass.registers = pass.answered = 0;
}

void CModbusMaster::Turn(sPass& pass)
{
    // New settings that come from here on end this turn's waits again.
    m_stopEvent->TakeNewLink();
    const bool tcp = m_tcpActive;
    m_link = tcp ? m_tcpLink.get() : m_serialLink.get();
    if (m_requests.close) {
        Lose();
        if (!tcp) {
            if (m_serialLink->IsOpen()) {
                m_serialLink->Close();
                m_linkState = ELinkState::Closed;
            }
            m_requests.reopen = true;
        }
        m_requests.close = false;
    }
    if (m_requests.reopen) {
        Lose();
        Reopen(tcp);
    }
    if (m_requests.reapply) {
        if (tcp) {
            m_requests.reapply = false;
        } else {
            Lose();
            ApplyComSettings();
        }
    }
    if (m_linkState != (tcp ? ELinkState::TcpConnected : ELinkState::SerialOpen)) {
        FailAllQueued();
        Lose();
        pass.failed = true;
        Pause(Timeouts().idlePause);
        return;
    }
    if (!ProcessQueued())
        pass.failed = true;
    PlanNextBlock(pass);
    pass.registers += pass.block.count;
    if (pass.block.count == 0) {
        EndPass(pass);
        return;
    }
    ++pass.queries;
    if (!SendReadHolding(pass.block) || !RecvReadHolding(pass.block)) {
        FailBlock(pass.block);
        pass.failed = true;
        return;
    }
    StoreBlock(pass.block);
    ++pass.answered;
}
