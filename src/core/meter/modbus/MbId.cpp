#include "core/meter/modbus/MbId.h"
#include "core/platform/Format.h"

#include <algorithm>

CMbId::~CMbId()
{
    UnregisterAll();
}

void CMbId::Drop(CModbusMaster* master, CModbusMaster::sWert* entry)
{
    if (--entry->references > 0)
        return;
    delete[] entry->buffer;
    master->RemoveValue(entry);
}

void CMbId::Register(CModbusMaster* master, int address, int count)
{
    if (count < 1 || count > MB_CYCLIC_MAX_REGS || address < 0 || address + count > MB_ADDRESS_SPACE) {
        master->Log(Sprintf(u"register address %d count %d rejected: out of range", address, count));
        return;
    }
    std::lock_guard guard(master->ValueListLock());
    CModbusMaster::sWert* entry = master->FindOrInsertValue(address);
    if (entry->count == 0) {
        entry->count = count;
        entry->buffer = new std::uint16_t[static_cast<size_t>(count)]();
        entry->updated = false;
        entry->references = 0;
    }
    ++entry->references;
    m_nodes.push_back({master, entry});
    m_allUpdated = false;
}

void CMbId::Unregister(CModbusMaster* master, int address)
{
    std::lock_guard guard(master->ValueListLock());
    const auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const sNode& node) {
        return node.master == master && node.entry->address == address;
    });
    if (it == m_nodes.end())
        return;
    CModbusMaster::sWert* entry = it->entry;
    m_nodes.erase(it);
    Drop(master, entry);
}

void CMbId::UnregisterAll()
{
    // Entries of a master that no longer exists went with it; only the living are touched.
    while (!m_nodes.empty()) {
        CModbusMaster* master = m_nodes.front().master;
        const bool alive = CModbusMaster::IsAlive(master);
        std::vector<sNode> rest;
        std::unique_lock<std::mutex> guard;
        if (alive)
            guard = std::unique_lock(master->ValueListLock());
        for (const sNode& node : m_nodes) {
            if (node.master != master)
                rest.push_back(node);
            else if (alive)
                Drop(master, node.entry);
        }
        m_nodes.swap(rest);
    }
}

bool CMbId::Read(CModbusMaster* master, int address, int count, std::uint16_t* out) const
{
    std::lock_guard guard(master->ValueListLock());
    for (const CModbusMaster::sWert* entry = master->ValueListHead(); entry; entry = entry->next) {
        if (entry->address < address)
            continue;
        if (entry->address > address || entry->count != count || entry->master != master)
            return false;
        std::copy_n(entry->buffer, count, out);
        return entry->updated && master->IsDataValid();
    }
    return false;
}

bool CMbId::IsUpdated()
{
    if (m_allUpdated)
        return true;
    for (const sNode& node : m_nodes) {
        if (!CModbusMaster::IsAlive(node.master))
            continue;
        std::lock_guard guard(node.master->ValueListLock());
        if (!node.entry->updated)
            return false;
    }
    m_allUpdated = true;
    return true;
}

int CMbId::CountUpdated() const
{
    int n = 0;
    for (const sNode& node : m_nodes) {
        if (!CModbusMaster::IsAlive(node.master))
            continue;
        std::lock_guard guard(node.master->ValueListLock());
        n += node.entry->updated ? 1 : 0;
    }
    return n;
}
