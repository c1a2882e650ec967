#pragma once
// A registration set that gathers what the catalogue registers and hands it to the master
// in one go: a parameter set of a hundred values costs one hold of the value-list lock and
// one wake-up of the worker, whose pass then finds the whole set instead of reading its
// first blocks while the rest is still being registered.
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/modbus/MbId.h"

#include <vector>

class CMbRegisterBatch : public CRegisterSet
{
public:
    CMbRegisterBatch(CMbId& id, CModbusMaster* master) : m_id(id), m_master(master) {}

    // Gathers the block; Commit registers what was gathered.
    void Register(int address, int count) override { m_blocks.push_back({address, count}); }
    void Unregister(int address, int) override { m_id.Unregister(m_master, address); }
    bool Read(int address, int count, std::uint16_t* buffer) const override
    {
        return m_id.Read(m_master, address, count, buffer);
    }
    void Commit()
    {
        m_id.Register(m_master, m_blocks);
        m_blocks.clear();
    }

private:
    CMbId& m_id;
    CModbusMaster* m_master;
    std::vector<CMbId::sBlock> m_blocks;
};
