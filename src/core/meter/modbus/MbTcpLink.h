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
    // Receives one reply; the buffer starts with the unit address.
    bool Receive(std::uint8_t* buffer, int size, int* length, int function) override;

private:
    enum class ERecv { Complete, TimedOut, Closed, Error, Stopped };
    // Receives want bytes unless the time-out, the peer, an error or the stop request ends it.
    // waitFirst: no byte can be there yet, so wait before the first receive.
    ERecv ReceiveAll(std::uint8_t* buffer, int want, int* got, int* error, bool waitFirst);
    void Fail(const QString& text);

    int m_socket = -1;
    std::uint8_t m_sentTrace = 0;
};
