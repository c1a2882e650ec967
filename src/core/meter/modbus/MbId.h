#pragma once
// A registration set: the register blocks one view, grid or store reads. Each registration
// shares the master's value-list entry of its start address; the set copies registers out
// whenever it likes. Every operation holds the value-list lock of the master it names.
#include "core/meter/modbus/ModbusMaster.h"

#include <cstdint>
#include <vector>

class CMbId
{
public:
    CMbId() = default;
    virtual ~CMbId();
    CMbId(const CMbId&) = delete;
    CMbId& operator=(const CMbId&) = delete;

    // A block of registers: count registers from address.
    struct sBlock
    {
        int address;
        int count;
    };

    // Registers count registers at address (1..100 registers inside the address space;
    // anything else is refused with a log line, since no cyclic read could carry it).
    void Register(CModbusMaster* master, int address, int count);
    // Registers every block of the list as above, all under one hold of the lock and with
    // one wake-up of the worker: its pass finds the whole list at once.
    void Register(CModbusMaster* master, const std::vector<sBlock>& blocks);
    void Unregister(CModbusMaster* master, int address);
    void UnregisterAll();
    // Copies the block when its entry has this count and master; true when the registers
    // are the meter's current values (CModbusMaster::IsCurrent).
    bool Read(CModbusMaster* master, int address, int count, std::uint16_t* out) const;
    // Whether every registration has been read at least once (sticky until the next
    // Register), and how many have: the progress of a long read.
    bool IsUpdated();
    int CountUpdated() const;
    // Whether every registration holds the meter's current values now; an empty set does.
    bool IsCurrent() const;
    // How many registrations hold the meter's current values now: the progress of a read
    // that ends once IsCurrent, which falls back while the meter does not answer.
    int CountCurrent() const;
    // The registrations of the set.
    int Count() const { return static_cast<int>(m_nodes.size()); }
    // True when every block of the set was read again since this returned true before (or
    // since its registration), and takes that data as seen.
    bool TakeFreshData();

private:
    // The master's id is kept beside the entry: the entries of a master that was deleted
    // are gone and must not be touched, even when a new master took its address.
    struct sNode
    {
        std::uint64_t masterId;
        CModbusMaster::sWert* entry;
        std::uint64_t seenReads;   // the entry's reads when this set last took its data
    };

    static void Drop(CModbusMaster* master, CModbusMaster::sWert* entry);
    // Adds one registration that fits; the caller holds the master's value-list lock.
    void Add(CModbusMaster* master, int address, int count);
    template<class Nodes, class Visit>
    static void ForEachLivingMaster(Nodes& nodes, Visit&& visit);

    std::vector<sNode> m_nodes;
    bool m_allUpdated = false;
};
