/*
 * Runs a small TCP server on the loopback address, with one thread polling a wake pipe, the
 * listening socket and the accepted clients. Start has the port ready before it launches the
 * thread, which then answers or streams the same fixed bytes depending on the mode. While the
 * thread runs, the client list is its own; Stop touches it only after waking and joining the
 * thread.
 */
#include "NotAMeterPeer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CNotAMeterPeer::~CNotAMeterPeer()
{
    Stop();
}

bool CNotAMeterPeer::Start(EMode mode, const QByteArray& bytes)
{
    m_mode = mode;
    m_bytes = bytes;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still zero, so the system picks a free one and getsockname reads
    // it back.
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0
        || listen(m_listen, 64) != 0 || getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || pipe2(m_wake, O_CLOEXEC) != 0) {
        // Stop also copes with a half-finished start: no thread to join, and only descriptors that
        // were opened are closed.
        Stop();
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CNotAMeterPeer::Stop()
{
    if (m_thread.joinable()) {
        // The poll in Run has no timeout, so a byte in the pipe is what ends it.
        const char stop = 0;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (int client : m_clients)
        close(client);
    m_clients.clear();
    for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void CNotAMeterPeer::Accept()
{
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
        return;
    ++m_connections;
    m_clients.push_back(client);
}

bool CNotAMeterPeer::Serve(int client, short events)
{
    if (events & (POLLIN | POLLHUP | POLLERR)) {
        char request[1024];
        const ssize_t n = recv(client, request, sizeof request, 0);
        // Clients are non-blocking, so EAGAIN means only that nothing is there yet.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            close(client);
            return false;
        }
        if (m_mode == EMode::AnswerAndClose && n > 0) {
            // Into the socket's buffer; what does not fit is not missed.
            send(client, m_bytes.constData(), static_cast<size_t>(m_bytes.size()), MSG_NOSIGNAL);
            close(client);
            return false;
        }
    }
    if (m_mode == EMode::Stream && (events & POLLOUT)) {
        const ssize_t n = send(client, m_bytes.constData(), static_cast<size_t>(m_bytes.size()), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            close(client);
            return false;
        }
    }
    return true;
}

void CNotAMeterPeer::Run()
{
    for (;;) {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        // An idle socket is nearly always writable; asking for POLLOUT outside Stream would make
        // the loop spin.
        const short events = m_mode == EMode::Stream ? POLLIN | POLLOUT : POLLIN;
        for (int client : m_clients)
            fds.push_back({client, events, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        std::vector<int> kept;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0 || Serve(fds[i].fd, fds[i].revents))
                kept.push_back(fds[i].fd);
        }
        m_clients = std::move(kept);
        // Accepts after the list is replaced, or the new client would be lost with the old list.
        if (fds[1].revents & POLLIN)
            Accept();
    }
}
