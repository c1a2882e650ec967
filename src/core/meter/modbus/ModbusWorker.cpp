// The worker thread of a master: opens and reopens the link, serves one queued request
// per turn and reads the registered blocks pass after pass.
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/modbus/MbSerialLink.h"
#include "core/meter/modbus/MbTcpLink.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/Format.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

namespace {

constexpr int IDLE_PAUSE_MS = 100; // link down, or nothing registered

} // namespace

void ModbusWorkerThread(CModbusMaster* master)
{
    const CThreadSignalStack signalStack;
    master->RunWorker();
}

void CModbusMaster::Pause(int ms)
{
    m_stopEvent->Sleep(ms);
}

void CModbusMaster::RunWorker()
{
    m_serial = std::make_unique<CMbSerialLink>(*this);
    m_tcp = std::make_unique<CMbTcpLink>(*this);
    m_commError = true;
    bool passFailed = true;
    int queries = 0, registers = 0, lastStart = 0;
    auto block = std::make_unique<sReadBlock>();
    while (m_running)
        Turn(*block, lastStart, passFailed, queries, registers);
    m_serial->Close(false);
    m_serialOpen = false;
    m_tcp->Close();
    m_connected = false;
    m_serial.reset();
    m_tcp.reset();
}

void CModbusMaster::CloseLinks()
{
    if (m_serial->IsOpen()) {
        m_serial->Close();
        m_serialOpen = false;
    }
    m_tcp->Close();
    m_connected = false;
}

bool CModbusMaster::OpenComPort()
{
    CloseLinks();
    const QString port = Settings().comPort;
    if (!m_serial->Open(port))
        return false;
    {
        std::lock_guard guard(m_settingsLock);
        m_openPortName = port;
    }
    m_serialOpen = true;
    m_reopenRequest = false;
    return ApplyComSettings();
}

bool CModbusMaster::ApplyComSettings()
{
    int baud, dataBits, parity, stopBits;
    {
        std::lock_guard guard(m_settingsLock);
        baud = m_settings.baudRate;
        dataBits = m_dataBits;
        parity = m_parity;
        stopBits = m_stopBits;
    }
    m_serial->Apply(baud, dataBits, parity, stopBits);
    m_settingsChanged = false;
    return true;
}

bool CModbusMaster::ConnectTcp()
{
    CloseLinks();
    QString address;
    int port;
    {
        std::lock_guard guard(m_settingsLock);
        address = m_activeIp;
        port = m_activePort;
    }
    if (!m_tcp->Connect(address, port))
        return false;
    m_connected = true;
    m_reopenRequest = false;
    // The probe tells whether the meter answers, not only whether its port accepts.
    m_probe.event.reset();
    m_probe.result = MB_PROBE_PENDING;
    m_probe.references = 1;
    QueueReadRegister(MB_PROBE_REGISTER, &m_probe, 0, MB_PROBE_PENDING, 0, 0);
    return true;
}

void CModbusMaster::PlanNextBlock(sReadBlock& block, int& lastStart)
{
    int from = 0;
    if (block.count == 0)
        lastStart = 0;
    else
        from = block.resume;
    block.unit = m_unit;
    std::lock_guard guard(m_valueLock);
    const sPlannedBlock planned = MbPlanBlock(m_values, from);
    block.start = planned.start;
    block.count = planned.count;
    block.resume = planned.resume;
    if (planned.count != 0)
        lastStart = planned.start;
}

void CModbusMaster::StoreBlock(const sReadBlock& block)
{
    std::lock_guard guard(m_valueLock);
    for (sWert* entry = m_values; entry && entry->address < block.start + block.count; entry = entry->next) {
        if (entry->address < block.start)
            continue;
        // An entry that reaches past the block was not planned into it.
        if (entry->address + entry->count > block.start + block.count)
            continue;
        std::copy_n(block.data + (entry->address - block.start), entry->count, entry->buffer);
        entry->updated = true;
    }
}

void CModbusMaster::Turn(sReadBlock& block, int& lastStart, bool& passFailed, int& queries, int& registers)
{
    m_linkTcp = m_tcpActive;
    if (m_closeRequest) {
        m_commError = true;
        if (!m_linkTcp) {
            if (m_serial->IsOpen()) {
                m_serial->Close(false);
                m_serialOpen = false;
                Log(Sprintf(LoadLangString(IDS_PORT_CLOSED), m_serial->PortName()));
            }
            m_reopenRequest = true;
        }
        m_closeRequest = false;
    }
    if (m_reopenRequest) {
        m_commError = true;
        if (m_linkTcp)
            ConnectTcp();
        else
            OpenComPort();
    }
    if (m_settingsChanged) {
        if (m_linkTcp) {
            m_settingsChanged = false;
        } else {
            m_commError = true;
            ApplyComSettings();
        }
    }
    const bool linkUp = m_linkTcp ? m_connected.load() : m_serialOpen.load();
    if (!linkUp) {
        FailAllQueued();
        m_commError = true;
        passFailed = true;
        Pause(IDLE_PAUSE_MS);
        return;
    }
    if (!ProcessQueued())
        passFailed = true;
    PlanNextBlock(block, lastStart);
    registers += block.count;
    if (block.count == 0) {
        if (lastStart == 0)
            Pause(IDLE_PAUSE_MS);
        if (!passFailed && m_commError)
            Log(LoadLangString(IDS_MODBUS_OK));
        m_commError = passFailed;
        passFailed = false;
        Log(Sprintf(u"totalqueries=%d,totalregs=%d\n", queries, registers));
        queries = registers = 0;
        return;
    }
    ++queries;
    if (!SendReadHolding(block) || !RecvReadHolding(block)) {
        passFailed = true;
        return;
    }
    StoreBlock(block);
}
