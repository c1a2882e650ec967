// One exchange of the worker: send a request, receive its reply, check it and complete
// the request.
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/ModbusReply.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/MeterTextIds.h"

#include <QStringList>
#include <algorithm>
#include <utility>

// The drain flag is set by Receive when nothing usable came and by ReportReply when a reply failed
// its check. Taking it with exchange means one drain per failure, before the next frame whichever
// request that belongs to.
bool CModbusMaster::Send(std::uint8_t* frame, int length, std::uint8_t trace)
{
    // A reply that failed (it did not come in time, or came damaged or foreign) may still be
    // on its way: it must not pass for the answer to this request.
    if (std::exchange(m_drainBeforeSend, false))
        m_link->Drain();
    qCDebug(lcModbusFrames).noquote() << Settings().name << "->"
                                      << QByteArray(reinterpret_cast<const char*>(frame), length).toHex(' ');
    return m_link->Send(frame, length, trace);
}

bool CModbusMaster::Receive(std::uint8_t* buffer, int size, int* length, int function)
{
    const bool received = m_link->Receive(buffer, size, length, function);
    if (!received)
        m_drainBeforeSend = true;
    if (received)
        qCDebug(lcModbusFrames).noquote() << Settings().name << "<-"
                                          << QByteArray(reinterpret_cast<const char*>(buffer), *length).toHex(' ');
    return received;
}

// Every receiving method passes its check through here before it returns, because m_refused, set
// here, decides in RecvWrite and ProcessQueued whether a failure was the meter's own answer.
void CModbusMaster::ReportReply(const QStringList& log, const sMbReplyCheck& check, bool warnUser)
{
    LogLines(log);
    // A reply that failed without an exception was foreign or malformed, so the real one may still
    // be coming. After a refusal the exchange is over and nothing needs draining.
    if (!check.ok && check.exception == MB_EXC_NONE)
        m_drainBeforeSend = true;
    // A short reply also fills the exception field, but it is no word from the meter and must not
    // count as a refusal.
    m_refused = check.exception != MB_EXC_NONE && check.exception != MB_EXC_SHORT;
    if (check.ok || m_refused)
        m_pacer.Answered();
    const int exception = check.exception;
    if (exception == MB_EXC_ILLEGAL_VALUE && warnUser)
        QueueUserMessageText(Settings().name, LoadLangString(IDS_ILLEGAL_VALUE));
}

// Serves both the cyclic blocks of Turn and the queued multi-register reads of ProcessQueued.
bool CModbusMaster::SendReadHolding(sReadBlock& block)
{
    std::uint8_t frame[MB_FRAME_BUFFER];
    const int length = MbBuildReadHolding(frame, block.unit, block.start, block.count);
    if (Send(frame, length, block.trace))
        return true;
    Pause(Timeouts().sendFailurePause);
    return false;
}

// False covers a missing reply, a bad one and a refusal alike; m_refused tells the last from the
// others. block.data is filled only when the result is true.
bool CModbusMaster::RecvReadHolding(sReadBlock& block)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_HOLDING))
        return false;
    QStringList log;
    const sMbReplyCheck check = MbCheckReadHolding(reply, length, block.unit, block.count, block.data, log);
    ReportReply(log, check, true);
    return check.ok;
}

bool CModbusMaster::ProcessQueued()
{
    // At most one request is served per call, so queued requests and cyclic blocks take turns. An
    // empty queue returns true, because Turn marks the pass as failed on false.
    std::unique_ptr<sMbQueue> request = TakeOldest(true);
    if (!request)
        return true;
    // A request the meter refuses leaves the pass as it was: the meter answered, and the
    // requester hears of the refusal. Only a request without an answer tells of the link.
    m_refused = false;
    const int pause = Timeouts().sendFailurePause;
    if (request->type == TYPE_READ_REGISTERS) {
        // A multi-register read borrows a local block so that it goes through the same send and
        // receive steps as the cyclic reads.
        sReadBlock block;
        block.start = request->address;
        block.count = request->count;
        block.trace = request->trace;
        block.unit = request->unit;
        if (!SendReadHolding(block)) {
            Complete(std::move(request), MB_DONE_FAILED);
            Pause(pause);
            return false;
        }
        request->completion->sent = true;
        const bool ok = RecvReadHolding(block);
        // Copied before Complete, which takes the request over; it must not be touched after that.
        if (ok)
            std::copy_n(block.data, block.count, request->completion->data);
        // A refusal is reported as plain MB_DONE_FAILED here, without the exception code that the
        // one-register and file-record reads return.
        Complete(std::move(request), ok ? MB_DONE_OK : MB_DONE_FAILED);
        return ok || m_refused;
    }

    std::uint8_t frame[MB_FRAME_BUFFER];
    const std::uint16_t* data = request->completion->data;
    int length = 0;
    switch (request->type) {
    case TYPE_WRITE_REGISTERS:
        length = MbBuildWriteMultiple(frame, request->unit, request->address, request->count, data);
        break;
    case TYPE_WRITE_REGISTER:
        // The value of a single write sits in data[1], and RecvWrite compares the echo with the
        // same element. A one-register read delivers into data[0].
        length = MbBuildWriteSingle(frame, request->unit, request->address, data[1]);
        break;
    case TYPE_READ_REGISTER:
        length = MbBuildReadHolding(frame, request->unit, request->address, 1);
        break;
    // File-record reads arrive here, while in the switch after sending the default stands for both
    // writes. A new request type needs its own case in both.
    default:
        length = MbBuildReadFileRecord(frame, request->unit, request->file, request->address, request->count);
        break;
    }
    if (!Send(frame, length, request->trace)) {
        Pause(pause);
        // Must come before Complete, which takes the request away.
        EndWrite(*request);
        Complete(std::move(request), MB_DONE_FAILED);
        return false;
    }
    // Set only once the frame has gone out; the failed send above completes the request without
    // touching it.
    request->completion->sent = true;
    int code = MB_DONE_FAILED;
    switch (request->type) {
    case TYPE_READ_REGISTER: code = RecvReadOne(*request); break;
    case TYPE_READ_FILE_RECORD: code = RecvReadFileRecord(*request); break;
    default: code = RecvWrite(*request); break;
    }
    // Answered or not, the meter may have taken a write.
    EndWrite(*request);
    Complete(std::move(request), code);
    return code == MB_DONE_OK || m_refused;
}

// Sorts the outcome by what is known of the value: accepted, refused as illegal, refused for
// another reason, or unknown. MB_DONE_NO_REPLY therefore also covers a reply that came but was
// short, foreign or malformed.
int CModbusMaster::RecvWrite(const sMbQueue& request)
{
    const bool multiple = request.type == TYPE_WRITE_REGISTERS;
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, multiple ? MB_FC_WRITE_MULTIPLE : MB_FC_WRITE_SINGLE))
        return MB_DONE_NO_REPLY;
    QStringList log;
    const sMbReplyCheck check =
        multiple ? MbCheckWriteMultiple(reply, length, request.unit, request.address, request.count, log)
                 : MbCheckWriteSingle(reply, length, request.unit, request.address, request.completion->data[1], log);
    // The user message about an illegal value is asked for only when request.window is 0; the
    // reads always ask for it.
    ReportReply(log, check, request.window == 0);
    if (check.ok)
        return MB_DONE_OK;
    if (check.exception == MB_EXC_ILLEGAL_VALUE)
        return MB_DONE_INVALID_DATA;
    // Only the meter's refusal says the value was not taken.
    return m_refused ? MB_DONE_FAILED : MB_DONE_NO_REPLY;
}

int CModbusMaster::RecvReadOne(const sMbQueue& request)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    // Without a reply there are no bytes to build a code from, so the plain failure is returned.
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_HOLDING))
        return MB_DONE_FAILED;
    QStringList log;
    std::uint16_t value = 0;
    const sMbReplyCheck check = MbCheckReadHolding(reply, length, request.unit, 1, &value, log);
    ReportReply(log, check, true);
    // The failure code keeps the meter's exception: function code 0x83 with third byte 2 gives
    // 33538, which MbFailureText can turn back into words.
    if (!check.ok)
        return MbReplyFailureCode(reply, length);
    request.completion->data[0] = value;
    return MB_DONE_OK;
}

int CModbusMaster::RecvReadFileRecord(const sMbQueue& request)
{
    std::uint8_t reply[MB_RECEIVE_BUFFER];
    int length = 0;
    if (!Receive(reply, MB_RECEIVE_BUFFER, &length, MB_FC_READ_FILE_RECORD))
        return MB_DONE_FAILED;
    QStringList log;
    // request.count may be at most MB_FILE_RECORD_MAX_REGS, since the check copies that many
    // registers here and goes by the count alone.
    std::uint16_t records[MB_FILE_RECORD_MAX_REGS];
    const sMbReplyCheck check = MbCheckReadFileRecord(reply, length, request.unit, request.count, records, log);
    ReportReply(log, check, true);
    if (!check.ok)
        return MbReplyFailureCode(reply, length);
    // Reached only after a full match, so a failed read leaves the requester's data as it was.
    std::copy_n(records, request.count, request.completion->data);
    return MB_DONE_OK;
}
