#pragma once
// The events that end the waits of a master's worker.

#include <cstdint>

// Real monotonic milliseconds for the waits of the links: they wait on real devices, so the
// program's settable clock does not apply.
std::int64_t MbNowMs();

// Wakes the worker from its idle pause (a new registration); each Set wakes one wait.
class CWakeEvent
{
public:
    CWakeEvent();
    ~CWakeEvent();
    CWakeEvent(const CWakeEvent&) = delete;
    CWakeEvent& operator=(const CWakeEvent&) = delete;

    void Set();
    // Takes the wake-up that ended a wait, so that the next wait waits again.
    void Consume();
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The worker's stop event: a file descriptor that poll() waits on beside a socket or a
// serial port, so a stop request ends every wait of the worker at once. Once set it stays
// set: a stopping worker must not wait anywhere; Start creates a fresh one. New settings of
// the link end every wait in the same way, until the worker has taken them: a link to the
// old address is not waited for.
class CStopEvent
{
public:
    CStopEvent();
    ~CStopEvent();
    CStopEvent(const CStopEvent&) = delete;
    CStopEvent& operator=(const CStopEvent&) = delete;

    void Set();
    int fd() const { return m_fd; }
    // The link is wanted anew, with new settings; TakeNewLink once the worker has seen them.
    void NewLink() { m_newLink.Set(); }
    void TakeNewLink() { m_newLink.Consume(); }

    // Sleeps up to ms; returns false when the event or a new link ended it.
    bool Sleep(int ms);
    // Waits until fd is ready for events or ms pass: 1 ready, 0 time-out, -1 stop, new link
    // or error.
    int WaitFd(int fd, short events, int ms);

private:
    int m_fd;
    CWakeEvent m_newLink;
};

