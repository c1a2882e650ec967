/*
 * Keeps two bit sets, slots wanted and slots read, and derives the progress and the list of
 * missing slots from them.
 */
#include "core/meter/values/OneTimeRead.h"

namespace {

constexpr int FULL_PERCENT = 100;

bool IsOneTimeSlot(int slot)
{
    return slot >= 0 && slot < USM_SLOT_COUNT;
}

} // namespace

void COneTimeRead::Clear()
{
    m_wanted.reset();
    m_read.reset();
}

void COneTimeRead::Want(int slot)
{
    if (IsOneTimeSlot(slot))
        m_wanted.set(static_cast<std::size_t>(slot));
}

void COneTimeRead::NoteRead(int slot)
{
    // Keeps the read slots a subset of the wanted ones, which comparing the two counts relies on;
    // Want must therefore come first.
    if (IsWanted(slot))
        m_read.set(static_cast<std::size_t>(slot));
}

bool COneTimeRead::IsWanted(int slot) const
{
    return IsOneTimeSlot(slot) && m_wanted.test(static_cast<std::size_t>(slot));
}

bool COneTimeRead::WasRead(int slot) const
{
    return IsOneTimeSlot(slot) && m_read.test(static_cast<std::size_t>(slot));
}

int COneTimeRead::Percent() const
{
    // Also keeps the division below from a total of 0. With 2 of 3 read it gives 66.
    if (!IsPending())
        return FULL_PERCENT;
    // Rounded down, so only a complete read shows 100.
    return Done() * FULL_PERCENT / Total();
}

std::vector<int> COneTimeRead::Missing() const
{
    std::vector<int> missing;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (IsWanted(slot) && !WasRead(slot))
            missing.push_back(slot);
    }
    return missing;
}
