#pragma once
// When the worker may open a failed link again. A link that the meter answered on is opened
// again at once when it breaks, but no sooner than one idle pause after it was opened. Each
// link in a row that the meter never answered on (it could not be opened, something that is
// not a meter answered, it broke at once) waits after its end twice as long as the one
// before, from one idle pause up to MB_REOPEN_PAUSE_MAX_MS: a peer that accepts and then
// fails the link cannot make the worker connect over and over.
#include <cstdint>

constexpr int MB_REOPEN_PAUSE_MAX_MS = 2000; // the longest pause: as long as a TCP reply may take

class CMbReopenPacer
{
public:
    // The link is wanted at once, as a user's new settings or a device change want it.
    void Reset();
    // The link is being opened at nowMs.
    void Opening(std::int64_t nowMs);
    // The meter answered on the open link.
    void Answered() { m_answered = true; }
    // The link, or the attempt to open it, ended at nowMs; idlePauseMs is the shortest pause.
    void Ended(std::int64_t nowMs, int idlePauseMs);
    // Whether the link may be opened at nowMs.
    bool Due(std::int64_t nowMs) const { return nowMs >= m_openAt; }

private:
    int m_failures = 0;     // links in a row that the meter never answered on
    bool m_answered = false;
    std::int64_t m_openedAt = 0;
    std::int64_t m_openAt = 0;
};
