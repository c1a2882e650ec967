#pragma once
// The raw-signal chart's reads that are queued at the meter's raw-signal reader. Each read
// has a buffer of its own, which the reader's thread fills while the read is queued or
// running, and a cookie of its own that its messages carry: a completion whose cookie is
// no longer pending (the display was cleared meanwhile) is dropped. A read that fails
// counts as arrived, so a recording cycle always ends; the cycle remembers how its reads
// went.
#include "core/meter/raw/RawHeader.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class CRawRequests
{
public:
    using Buffer = std::array<std::uint8_t, RAW_RECORD_SIZE>;

    struct sRead
    {
        int path = 0;
        std::unique_ptr<Buffer> buffer;
    };

    // A new pending read of a path; its cookie. The buffer stays where it is until the read
    // is taken back or cleared.
    int Add(int path);
    std::uint8_t* BufferOf(int cookie) const;
    // The path of a pending read, -1 when the cookie is not pending.
    int PathOf(int cookie) const;
    // Whether a read of the path is pending.
    bool IsPending(int path) const;
    // Takes a completed read back: nullopt for a cookie that is not pending. ok says how it
    // went, for the cycle.
    std::optional<sRead> Complete(int cookie, bool ok);
    // Forgets every pending read: only after the reader let go of their buffers.
    void Clear();

    int Outstanding() const { return static_cast<int>(m_pending.size()); }
    // Reads of the current cycle, which starts with the first read after none was pending.
    int CycleSucceeded() const { return m_succeeded; }
    int CycleFailed() const { return m_failed; }

private:
    std::map<int, sRead> m_pending;
    int m_nextCookie = 1;
    int m_succeeded = 0;
    int m_failed = 0;
};
