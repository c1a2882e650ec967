/*
 * Turns the start, answer and end of each link into the earliest time of the next: Opening comes
 * first, Answered may follow, Ended sets the time that Due compares with.
 */
#include "core/meter/modbus/ReopenPacer.h"

#include <algorithm>

void CMbReopenPacer::Reset()
{
    m_failures = 0;
    m_openAt = 0;
}

void CMbReopenPacer::Opening(std::int64_t nowMs)
{
    m_openedAt = nowMs;
    m_answered = false;
}

void CMbReopenPacer::Ended(std::int64_t nowMs, int idlePauseMs)
{
    const std::int64_t idle = std::max(idlePauseMs, 1);
    if (m_answered) {
        m_failures = 0;
        m_answered = false;
        m_openAt = m_openedAt + idle;
        return;
    }
    // Counted no further than the pause can grow.
    constexpr int MOST_FAILURES = 16;
    m_failures = std::min(m_failures + 1, MOST_FAILURES);
    std::int64_t pause = idle;
    // With an idle pause of 300 ms, failures in a row wait 300, 600 and 1200 ms; the fourth
    // reaches 2400 and is cut to 2000.
    for (int i = 1; i < m_failures && pause < MB_REOPEN_PAUSE_MAX_MS; ++i)
        pause *= 2;
    m_openAt = nowMs + std::min<std::int64_t>(pause, MB_REOPEN_PAUSE_MAX_MS);
}
