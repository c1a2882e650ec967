#pragma once
// Names of the 16 bits of a status word per language, for one range of catalogue versions;
// a per-path set serves the words of every path.
#include "core/meter/catalogue/CatalogueTypes.h"

#include <QString>
#include <vector>

class CCacheWriter;
class CCatalogueMeter;
class Cusewert;
class CUSMWerte;

constexpr int kStatusBits = 16;
constexpr int kBitSetPaths = 8;

class CBitNames
{
public:
    QString macro;
    int index = 0;
    int pathPosition = -1;
    int firstVersion = 0;
    int lastVersion = 65535;
    QString names[kLanguageCount][kStatusBits];
    bool red[kStatusBits] = {};
    bool status = true;

    // The bit's name in the user-interface language; empty outside 0..15.
    QString GetBitName(int bit) const;
    // True when the set belongs to this definition macro in this catalogue version.
    bool Matches(const QString& definitionMacro, int versionNumber) const;
    void WriteCacheRecord(CCacheWriter& out) const;
};

class CBitValues : public std::vector<CBitNames*>
{
public:
    ~CBitValues();
    int Add(CBitNames* set);
    CBitNames* FindSet(const Cusewert* def, const CUSMWerte* version) const;
    CBitNames* FindExact(const QString& macro, int first, int last) const;
    void Clear();
};

struct sBitNameEntry
{
    CBitNames* set = nullptr;
    const Cusewert* definitions[kBitSetPaths] = {};
};

void CollectUsmBitNames(const CCatalogueMeter* meter, std::vector<sBitNameEntry>& list, bool statusOnly);
QString GetBitSetTitle(const sBitNameEntry& entry);
