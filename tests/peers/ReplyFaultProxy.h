#pragma once
// A misbehaving link between a master and a meter, as a busy network or a bad gateway is:
// requests pass on as they come, the meter's replies pass back whole, and once armed the
// proxy does one wrong thing to one reply. Over TCP it listens on a loopback port and
// connects each client to the meter's port; over RTU it joins two pseudo-terminals, one
// for the master and one for the meter.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CReplyFaultProxy
{
public:
    enum class EFault
    {
        Duplicate, // the reply comes twice, the copy right behind it
        Late,      // the reply comes lateMs after the meter gave it
        Previous,  // the reply to the request before comes again, in front of this one
    };

    CReplyFaultProxy() = default;
    ~CReplyFaultProxy();
    CReplyFaultProxy(const CReplyFaultProxy&) = delete;
    CReplyFaultProxy& operator=(const CReplyFaultProxy&) = delete;

    bool StartTcp(int meterPort);
    bool StartRtu();
    void Stop();

    int Port() const { return m_port; }
    QString MasterDevice() const { return m_masterDevice; }
    QString MeterDevice() const { return m_meterDevice; }

    // The next reply (for Previous: the next one that has a reply before it) gets the fault.
    void Arm(EFault fault, int lateMs = 0);
    // Whether the armed fault was done to a reply (a late one counts once it was held back).
    bool Done() const { return m_done.load(); }
    // The TCP connections the master has made so far.
    int Connections() const { return m_connections.load(); }

private:
    struct sLink
    {
        int master = -1;        // the master's side
        int meter = -1;         // the meter's side
        bool socket = false;
        long long restUntil = 0; // a pseudo-terminal without its program: look again then
        QByteArray pending;     // reply bytes not yet whole
        QByteArray lastReply;
    };
    struct sHeld
    {
        int master;
        bool socket;
        QByteArray bytes;
        long long due;
    };

    bool StartThread();
    void Run();
    void Accept();
    // Hands the meter's bytes on, reply by reply.
    void FromMeter(sLink& link, long long now);
    void PassReply(sLink& link, const QByteArray& reply, long long now);
    void CloseLink(sLink& link);

    int m_listen = -1;
    int m_meterPort = 0;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    QString m_masterDevice, m_meterDevice;
    bool m_rtu = false;
    std::vector<sLink> m_links;   // the proxy thread's own
    std::vector<sHeld> m_held;    // the proxy thread's own
    std::thread m_thread;
    std::mutex m_lock;            // the armed fault
    bool m_armed = false;
    EFault m_fault = EFault::Duplicate;
    int m_lateMs = 0;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_connections{0};
};
