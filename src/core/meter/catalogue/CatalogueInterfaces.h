#pragma once
// What the catalogue needs of a meter, of a registration set and of the application. The
// meter object, the Modbus registration set and the application implement these, so the
// catalogue stays free of all three.
#include "core/meter/catalogue/CatalogueOptions.h"

#include <QString>
#include <cstdint>

class CMatrixCatalogue;
class CUSMWerte;

class CCatalogueMeter
{
public:
    virtual ~CCatalogueMeter() = default;
    // 1 << the index of the meter's catalogue version; 0 while the meter is not identified.
    virtual std::uint32_t GetVersionBit() const = 0;
    // The catalogue version in use for the meter, or none.
    virtual CUSMWerte* GetUsmWerte() const = 0;
    // True when the menu of these coordinate letters belongs to a path the meter does not use.
    virtual bool IsCoordinateOnInactivePath(const QString& letters) const = 0;
    virtual bool IsThreePath() const = 0;
};

class CRegisterSet
{
public:
    virtual ~CRegisterSet() = default;
    virtual void Register(int address, int count) = 0;
    virtual void Unregister(int address, int count) = 0;
    // Copies count registers from address when they are registered and fresh.
    virtual bool Read(int address, int count, std::uint16_t* buffer) const = 0;
};

class CCatalogueHost
{
public:
    virtual ~CCatalogueHost() = default;
    // The settings the catalogue's rules depend on, as the application holds them now.
    virtual sCatalogueOptions GetCatalogueOptions() const = 0;
    // The catalogue of all installed firmware versions.
    virtual CMatrixCatalogue& GetCatalogue() = 0;
};

// The application registers itself while it exists; null before and after.
CCatalogueHost* CatalogueHost();
void SetCatalogueHost(CCatalogueHost* host);
