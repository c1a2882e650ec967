#pragma once
// The progress of a one-time read: which of the one-time values were asked for and which of
// them have been read since. A value counts once, however often it reads again, so the read
// is complete only when every value asked for was read at least once.
#include "core/meter/values/ValueSlots.h"

#include <bitset>
#include <vector>

class COneTimeRead
{
public:
    // A new read: nothing asked for, nothing read.
    void Clear();
    // Asks for the value of a slot.
    void Want(int slot);
    // Notes a successful read of a slot asked for; a slot not asked for is ignored.
    void NoteRead(int slot);

    bool IsWanted(int slot) const;
    bool WasRead(int slot) const;
    int Total() const { return static_cast<int>(m_wanted.count()); }
    int Done() const { return static_cast<int>(m_read.count()); }
    // A read is under way: something was asked for and not everything is read.
    bool IsPending() const { return Total() != 0 && Done() < Total(); }
    // The per cent read, below 100 until every value was read; 100 with nothing asked for.
    int Percent() const;
    // The slots asked for and not read yet, in slot order.
    std::vector<int> Missing() const;

private:
    std::bitset<USM_SLOT_COUNT> m_wanted;
    std::bitset<USM_SLOT_COUNT> m_read;
};
