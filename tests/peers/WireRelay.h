#pragma once
// A serial line that takes the time a real one takes, between two pseudo-terminals: a
// forwarding thread holds each byte until its last bit would have arrived at the line's
// baud rate, after the byte before it in the same direction. A pseudo-terminal pair alone
// passes a frame at once; RTU times measured across the relay include the wire time.
#include <QString>
#include <atomic>
#include <thread>

class CWireRelay
{
public:
    // bitsPerChar: start, data, parity and stop bits of one character on the wire.
    explicit CWireRelay(int baud, int bitsPerChar = 10);
    ~CWireRelay();
    CWireRelay(const CWireRelay&) = delete;
    CWireRelay& operator=(const CWireRelay&) = delete;

    // Opens both pseudo-terminals and starts forwarding; false when a terminal cannot be had.
    bool Start();
    void Stop();
    // The devices a program opens as its serial port, one for each end of the line.
    QString First() const { return m_names[0]; }
    QString Second() const { return m_names[1]; }
    // The time one character takes on the line.
    double CharMs() const { return m_charNs / 1e6; }
    // Waits until no byte has been on the line for quietMs, both ways: a program that opens
    // its end then finds no reply meant for the one before it. False when timeoutMs passed.
    bool WaitQuiet(int quietMs, int timeoutMs) const;

private:
    void Forward();

    long long m_charNs;
    std::atomic<long long> m_lastByteNs{0}; // when a byte last entered or left the line
    int m_masters[2] = {-1, -1};
    int m_wake[2] = {-1, -1}; // a pipe: a byte in it ends the thread
    QString m_names[2];
    std::thread m_thread;
};
