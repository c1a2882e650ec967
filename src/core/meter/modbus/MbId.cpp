/*
 * Keeps one owner's registrations of register blocks in the masters' shared value lists. Owners of
 * the same address share an entry by reference count: Register creates or joins it, Unregister and
 * UnregisterAll give it back, and the last reference frees its buffer and removes it. Each node
 * remembers the entry's read counter, which tells data new to this owner from data it has taken.
 * Nodes name their master by id, so the destructor and the status queries can skip masters that
 * are gone.
 */
#include "core/meter/modbus/MbId.h"
#include "core/platform/Format.h"

#include <algorithm>
#include <type_traits>

CMbId::~CMbId()
{
    UnregisterAll();
}

// The caller holds the master's value-list lock, which also covers the reference count.
void CMbId::Drop(CModbusMaster* master, CModbusMaster::sWert* entry)
{
    if (--entry->references > 0)
        return;
    delete[] entry->buffer;
    master->RemoveValue(entry);
}

void CMbId::Add(CModbusMaster* master, int address, int count)
{
    CModbusMaster::sWert* entry = master->FindOrInsertValue(address);
    // Count 0 marks an entry that has no buffer yet. References start at 0 here, as the increment
    // below counts the first owner too.
    if (entry->count == 0) {
        entry->count = count;
        entry->buffer = new std::uint16_t[static_cast<size_t>(count)]();
        entry->updated = false;
        entry->references = 0;
    }
    ++entry->references;
    // Starting from the present counter means that joining a block already read 7 times yields
    // fresh data only at read 8.
    m_nodes.push_back({master->Id(), entry, entry->reads});
    m_allUpdated = false;
}

void CMbId::Register(CModbusMaster* master, int address, int count)
{
    Register(master, std::vector<sBlock>{{address, count}});
}

void CMbId::Register(CModbusMaster* master, const std::vector<sBlock>& blocks)
{
    // A block out of range is logged and left out while the others are still registered. Its end
    // may equal MB_ADDRESS_SPACE, so the last register stays reachable.
    std::vector<sBlock> fitting;
    fitting.reserve(blocks.size());
    for (const sBlock& b : blocks) {
        if (b.count < 1 || b.count > MB_CYCLIC_MAX_REGS || b.address < 0 || b.address + b.count > MB_ADDRESS_SPACE)
            master->Log(Sprintf(u"register address %d count %d rejected: out of range", b.address, b.count));
        else
            fitting.push_back(b);
    }
    if (fitting.empty())
        return;
    {
        std::lock_guard guard(master->ValueListLock());
        for (const sBlock& b : fitting)
            Add(master, b.address, b.count);
    }
    master->WakeWorker();
}

void CMbId::Unregister(CModbusMaster* master, int address)
{
    std::lock_guard guard(master->ValueListLock());
    const auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const sNode& node) {
        return node.masterId == master->Id() && node.entry->address == address;
    });
    if (it == m_nodes.end())
        return;
    // Taken out before the erase, which invalidates the iterator. One node goes per call, so an
    // address registered twice must be unregistered twice.
    CModbusMaster::sWert* entry = it->entry;
    m_nodes.erase(it);
    Drop(master, entry);
}

// Calls visit(master, nodes) once per living master of the nodes, with the nodes of that
// master, under the registry's lock and that master's value-list lock. Entries of a master
// that no longer exists went with it; only the living are touched.
template<class Nodes, class Visit>
void CMbId::ForEachLivingMaster(Nodes& nodes, Visit&& visit)
{
    using Node = std::remove_reference_t<decltype(*nodes.begin())>;
    // Held until the last visit, so that a master found living stays so while its entries are
    // used.
    const auto living = CModbusMaster::LockLiving();
    // Grouping takes each value-list lock once per master: nodes of masters 1, 2, 1 lead to two
    // visits, the first with both nodes of master 1.
    std::vector<std::uint64_t> seen;
    for (const Node& first : nodes) {
        if (std::find(seen.begin(), seen.end(), first.masterId) != seen.end())
            continue;
        seen.push_back(first.masterId);
        CModbusMaster* master = CModbusMaster::FindLiving(first.masterId);
        if (!master)
            continue;
        std::vector<Node*> ofMaster;
        for (Node& node : nodes) {
            if (node.masterId == first.masterId)
                ofMaster.push_back(&node);
        }
        std::lock_guard guard(master->ValueListLock());
        visit(master, ofMaster);
    }
}

void CMbId::UnregisterAll()
{
    ForEachLivingMaster(m_nodes, [](CModbusMaster* master, const std::vector<sNode*>& nodes) {
        for (const sNode* node : nodes)
            Drop(master, node->entry);
    });
    // Nodes of masters that are gone are forgotten here too, without touching their entries.
    m_nodes.clear();
}

bool CMbId::Read(CModbusMaster* master, int address, int count, std::uint16_t* out) const
{
    std::lock_guard guard(master->ValueListLock());
    for (const CModbusMaster::sWert* entry = master->ValueListHead(); entry; entry = entry->next) {
        if (entry->address < address)
            continue;
        // The list ascends by address, so the first entry past the wanted one ends the search.
        // Only a block with exactly this start and count matches, not a part of a larger one.
        if (entry->address > address || entry->count != count || entry->master != master)
            return false;
        // The values are copied even if they are not current; false may therefore come with the
        // last known values in out.
        std::copy_n(entry->buffer, count, out);
        return master->IsCurrent(*entry);
    }
    return false;
}

// Once every block was read, the answer is remembered and the locks are spared until Add registers
// another block. Without nodes of living masters it is true.
bool CMbId::IsUpdated()
{
    if (m_allUpdated)
        return true;
    bool all = true;
    ForEachLivingMaster(m_nodes, [&all](CModbusMaster*, const std::vector<sNode*>& nodes) {
        for (const sNode* node : nodes)
            all = all && node->entry->reads > 0;
    });
    m_allUpdated = all;
    return all;
}

// Checks all blocks before marking any as seen, so a partial update is not used up. With counters
// 5 and 5 against seen 5 and 4 it returns false and changes nothing; once the first reaches 6 it
// returns true and both are marked. Without nodes of living masters it is true on each call.
bool CMbId::TakeFreshData()
{
    bool fresh = true;
    ForEachLivingMaster(m_nodes, [&fresh](CModbusMaster*, const std::vector<sNode*>& nodes) {
        for (const sNode* node : nodes)
            fresh = fresh && node->entry->reads > node->seenReads;
    });
    if (!fresh)
        return false;
    ForEachLivingMaster(m_nodes, [](CModbusMaster*, const std::vector<sNode*>& nodes) {
        for (sNode* node : nodes)
            node->seenReads = node->entry->reads;
    });
    return true;
}

int CMbId::CountUpdated() const
{
    int n = 0;
    ForEachLivingMaster(m_nodes, [&n](CModbusMaster*, const std::vector<const sNode*>& nodes) {
        for (const sNode* node : nodes)
            n += node->entry->reads > 0 ? 1 : 0;
    });
    return n;
}

// Asks the master each time instead of the read counter, since a block that was read once need not
// be current any more.
int CMbId::CountCurrent() const
{
    int n = 0;
    ForEachLivingMaster(m_nodes, [&n](CModbusMaster* master, const std::vector<const sNode*>& nodes) {
        for (const sNode* node : nodes)
            n += master->IsCurrent(*node->entry) ? 1 : 0;
    });
    return n;
}

// One block that is not current makes the whole set not current; nodes of masters that are gone
// have no say.
bool CMbId::IsCurrent() const
{
    bool current = true;
    ForEachLivingMaster(m_nodes, [&current](CModbusMaster* master, const std::vector<const sNode*>& nodes) {
        for (const sNode* node : nodes)
            current = current && master->IsCurrent(*node->entry);
    });
    return current;
}
