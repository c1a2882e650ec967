#pragma once
// Something other than a meter at a meter's address: it accepts every connection and then
// answers what a web server, a gateway's wrong port or a data source would. It counts the
// connections it accepted.
#include <QByteArray>
#include <atomic>
#include <thread>
#include <vector>

class CNotAMeterPeer
{
public:
    enum class EMode
    {
        AnswerAndClose, // reads the request, answers the bytes and closes
        Stream,         // sends the bytes over and over until the client goes
    };

    CNotAMeterPeer() = default;
    ~CNotAMeterPeer();
    CNotAMeterPeer(const CNotAMeterPeer&) = delete;
    CNotAMeterPeer& operator=(const CNotAMeterPeer&) = delete;

    // Listens on a free loopback port.
    bool Start(EMode mode, const QByteArray& bytes);
    void Stop();
    int Port() const { return m_port; }
    int Connections() const { return m_connections.load(); }

private:
    void Run();
    void Accept();
    // Serves the client; false when it is done with and closed.
    bool Serve(int client, short events);

    EMode m_mode = EMode::AnswerAndClose;
    QByteArray m_bytes;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::vector<int> m_clients;   // the peer thread's own
    std::thread m_thread;
    std::atomic<int> m_connections{0};
};
