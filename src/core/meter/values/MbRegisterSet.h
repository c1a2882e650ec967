#pragma once
// A registration set of one meter's Modbus master, in the form the catalogue reads through.
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/modbus/MbId.h"

class CMbRegisterSet : public CRegisterSet
{
public:
    CMbRegisterSet(CMbId& id, CModbusMaster* master) : m_id(id), m_master(master) {}

    void Register(int address, int count) override { m_id.Register(m_master, address, count); }
    void Unregister(int address, int) override { m_id.Unregister(m_master, address); }
    bool Read(int address, int count, std::uint16_t* buffer) const override
    {
        return m_id.Read(m_master, address, count, buffer);
    }

private:
    CMbId& m_id;
    CModbusMaster* m_master;
};
