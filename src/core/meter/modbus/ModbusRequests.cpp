// One exchange of the worker: send a request, receive its reply, check it and complete
// the request.
#include "core/meter/modbus/MbSerialLink.h"
#include "core/meter/modbus/MbTcpLink.h"
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/ModbusReply.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/MeterTextIds.h"

#include <QStringList>
#include <algorithm>

bool CModbusMaster::Send(std::uint8_t* frame, int length, std::uint8_t trace)
{
    qCDebug(lcModbusFrames).noquote() << Settings().name << "->"
                                      << QByteArray(reinterpret_cast<const char*>(frame), length).toHex(' ');
    return m_linkTcp ? m_tcp->Send(frame, length, trace) : m_serial->Send(frame, length);
}

bool CModbusMaster::Receive(std::uint8_t* buffer, int size, int* length, int function)
{
    const bool received =
        m_linkTcp ? m_tcp->Receive(buffer, size, length) : m_serial->Receive(buffer, size, length, function);
    if (received)
        qCDebug(lcModbusFrames).noquote() << Settings().name << "<-"
                                          << QByteArray(reinterpret_cast<const char*>(buffer), *length).toHex(' ');
    return received;
}

void CModbusMaster::ReportReply(const QStringList& log, int exception, bool warnUser)
{
    LogLines(log);
    if (exception == MB_EXC_ILLEGAL_VALUE && warnUser)
        QueueUserMessageText(Settings().name, LoadLangString(IDS_ILLEGAL_VALUE));
}

bool CModbusMaster::SendReadHolding(sReadBlock& block)
{
    std::uint8_t frame[MB_FRAME_BUFFER];
    const int length = MbBuildReadHolding(frame, block.unit, block.start, block.count);
    if (Send(frame, length, block.trace))
        return true;
    Pause(Timeouts().sendFailurePause);
    return false;
}

bool CModbusMaster::RecvReadHolding(sReadBlock& block)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_HOLDING))
        return false;
    QStringList log;
    const sMbReplyCheck check = MbCheckReadHolding(reply, length, block.unit, block.count, block.data, log);
    ReportReply(log, check.exception, true);
    return check.ok;
}

bool CModbusMaster::ProcessQueued()
{
    sMbQueue* request = TakeOldest();
    if (!request)
        return true;
    const int pause = Timeouts().sendFailurePause;
    if (request->type == TYPE_READ_REGISTERS) {
        sReadBlock block;
        block.start = request->address;
        block.count = request->count;
        block.trace = request->trace;
        block.unit = request->unit;
        if (!SendReadHolding(block)) {
            Complete(request, 1, false);
            Pause(pause);
            return false;
        }
        const bool ok = RecvReadHolding(block);
        if (ok)
            std::copy_n(block.data, block.count, request->completion->data);
        Complete(request, ok ? 0 : 1, ok);
        return ok;
    }

    std::uint8_t frame[MB_FRAME_BUFFER];
    const std::uint16_t* data = request->completion->data;
    int length = 0;
    switch (request->type) {
    case TYPE_WRITE_REGISTERS:
        length = MbBuildWriteMultiple(frame, request->unit, request->address, request->count, data);
        break;
    case TYPE_WRITE_REGISTER:
        length = MbBuildWriteSingle(frame, request->unit, request->address, data[1]);
        break;
    case TYPE_READ_REGISTER:
        length = MbBuildReadHolding(frame, request->unit, request->address, 1);
        break;
    default:
        length = MbBuildReadFileRecord(frame, request->unit, request->file, request->address, request->count);
        break;
    }
    if (!Send(frame, length, request->trace)) {
        Pause(pause);
        Complete(request, 1, false);
        return false;
    }
    bool served = false;
    switch (request->type) {
    case TYPE_WRITE_REGISTERS: RecvWriteMultiple(request, served); break;
    case TYPE_WRITE_REGISTER: RecvWriteSingle(request, served); break;
    case TYPE_READ_REGISTER: RecvReadOne(request, served); break;
    default: RecvReadFileRecord(request, served); break;
    }
    return served;
}

void CModbusMaster::RecvWriteMultiple(sMbQueue* request, bool& served)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    sMbReplyCheck check;
    if (Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_WRITE_MULTIPLE)) {
        QStringList log;
        check = MbCheckWriteMultiple(reply, length, request->unit, request->address, request->count, log);
        ReportReply(log, check.exception, request->window == 0);
    }
    const bool invalidData = check.exception == MB_EXC_ILLEGAL_VALUE;
    served = check.ok || invalidData;
    Complete(request, check.ok ? 0 : invalidData ? 2 : 1, check.ok);
}

void CModbusMaster::RecvWriteSingle(sMbQueue* request, bool& served)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    sMbReplyCheck check;
    if (Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_WRITE_SINGLE)) {
        QStringList log;
        check = MbCheckWriteSingle(reply, length, request->unit, request->address,
                                   request->completion->data[1], log);
        ReportReply(log, check.exception, request->window == 0);
    }
    const bool invalidData = check.exception == MB_EXC_ILLEGAL_VALUE;
    served = check.ok || invalidData;
    Complete(request, check.ok ? 0 : invalidData ? 2 : 1, check.ok);
}

void CModbusMaster::RecvReadOne(sMbQueue* request, bool& served)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_HOLDING)) {
        served = false;
        Complete(request, 1, false);
        return;
    }
    QStringList log;
    std::uint16_t value = 0;
    const sMbReplyCheck check = MbCheckReadHolding(reply, length, request->unit, 1, &value, log);
    ReportReply(log, check.exception, true);
    if (check.ok)
        request->completion->data[0] = value;
    served = check.ok;
    Complete(request, check.ok ? 0 : MbReplyFailureCode(reply, length), check.ok);
}

void CModbusMaster::RecvReadFileRecord(sMbQueue* request, bool& served)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_FILE_RECORD)) {
        served = false;
        Complete(request, 1, false);
        return;
    }
    QStringList log;
    std::uint16_t records[MB_FILE_RECORD_MAX_REGS];
    const sMbReplyCheck check = MbCheckReadFileRecord(reply, length, request->unit, request->count, records, log);
    ReportReply(log, check.exception, true);
    if (check.ok)
        std::copy_n(records, request->count, request->completion->data);
    served = check.ok;
    Complete(request, check.ok ? 0 : MbReplyFailureCode(reply, length), check.ok);
}
