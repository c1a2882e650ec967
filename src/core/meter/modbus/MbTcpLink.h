#pragma once
// Modbus TCP on a POSIX socket: the name lookup, connect, send and receive all wait in
// poll() beside the worker's stop event, so stopping the master never waits for the network.
#include "core/meter/modbus/MbLink.h"

#include <QString>
#include <cstdint>

class CMbTcpLink : public CMbLink
{
public:
    using CMbLink::CMbLink;
    ~CMbTcpLink() override { Close(); }

    bool Open(const sMbLinkTarget& target) override;
    void Close(bool log = true) override;
    bool IsOpen() const override { return m_socket >= 0; }
    // Prepends the MBAP header and sends the frame.
    bool Send(std::uint8_t* frame, int length, std::uint8_t trace) override;
    // Receives the reply to the request sent last; the buffer starts with the unit address.
    // Whole replies to earlier requests that come first (a duplicate, one that came late)
    // are dropped on the way.
    bool Receive(std::uint8_t* buffer, int size, int* length, int function) override;

private:
    enum class ERecv { Complete, TimedOut, Closed, Error, Stopped };
    // Receives want bytes unless the deadline, the peer, an error or the stop request ends
    // it. waitFirst: no byte can be there yet, so wait before the first receive.
    ERecv ReceiveAll(std::uint8_t* buffer, int want, int* got, int* error, bool waitFirst, std::int64_t deadline);
    // Receives the length bytes of a reply after its header; false, with the log line and
    // the reopen request, when they do not all come.
    bool ReceiveBody(std::uint8_t* buffer, int length, std::int64_t deadline);
    void Fail(const QString& text);

    int m_socket = -1;
    std::uint8_t m_sequence = 0;            // requests sent, modulo 256
    std::uint16_t m_sentTransaction = 0;    // the transaction id of the request sent last
};
