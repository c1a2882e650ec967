/*
 * Pending reads live in a map keyed by cookie: Add inserts one, BufferOf and PathOf look it up,
 * and Complete moves it out and counts its outcome.
 */
#include "core/widgets/rawsignal/RawRequests.h"

#include <algorithm>
#include <limits>

int CRawRequests::Add(int path)
{
    // The counts restart here rather than when the last read completes, so a finished cycle can
    // still be asked how it went.
    if (m_pending.empty())
        m_succeeded = m_failed = 0;
    const int cookie = m_nextCookie;
    // After the largest int the cookie goes back to 1, which avoids signed overflow.
    m_nextCookie = m_nextCookie == std::numeric_limits<int>::max() ? 1 : m_nextCookie + 1;
    m_pending[cookie] = sRead{path, std::make_unique<Buffer>()};
    return cookie;
}

std::uint8_t* CRawRequests::BufferOf(int cookie) const
{
    const auto it = m_pending.find(cookie);
    return it == m_pending.end() ? nullptr : it->second.buffer->data();
}

int CRawRequests::PathOf(int cookie) const
{
    const auto it = m_pending.find(cookie);
    return it == m_pending.end() ? -1 : it->second.path;
}

bool CRawRequests::IsPending(int path) const
{
    return std::any_of(m_pending.begin(), m_pending.end(), [path](const auto& read) { return read.second.path == path; });
}

std::optional<CRawRequests::sRead> CRawRequests::Complete(int cookie, bool ok)
{
    const auto it = m_pending.find(cookie);
    if (it == m_pending.end())
        return std::nullopt;
    // Moved out before the erase, which would otherwise destroy the buffer.
    sRead read = std::move(it->second);
    m_pending.erase(it);
    ++(ok ? m_succeeded : m_failed);
    return read;
}

void CRawRequests::Clear()
{
    m_pending.clear();
}
