#pragma once
// Modbus TCP on a POSIX socket: connect, send and receive all wait in poll() beside the
// worker's stop event, so stopping the master never waits for the network.
#include <QString>
#include <cstdint>

class CModbusMaster;

class CMbTcpLink
{
public:
    explicit CMbTcpLink(CModbusMaster& master) : m_master(master) {}
    ~CMbTcpLink() { Close(); }
    CMbTcpLink(const CMbTcpLink&) = delete;
    CMbTcpLink& operator=(const CMbTcpLink&) = delete;

    bool Connect(const QString& address, int port);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }
    // Prepends the MBAP header and sends the frame.
    bool Send(const std::uint8_t* frame, int length, std::uint8_t trace);
    // Receives one reply; the buffer starts with the unit address.
    bool Receive(std::uint8_t* buffer, int size, int* length);

private:
    enum class ERecv { Complete, TimedOut, Closed, Error, Stopped };
    // Receives want bytes unless the time-out, the peer, an error or the stop request ends it.
    // waitFirst: no byte can be there yet, so wait before the first receive.
    ERecv ReceiveAll(std::uint8_t* buffer, int want, int* got, int* error, bool waitFirst);
    void Fail(const QString& text);

    CModbusMaster& m_master;
    int m_socket = -1;
    std::uint8_t m_sentTrace = 0;
};
