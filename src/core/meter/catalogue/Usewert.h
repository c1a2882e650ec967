#pragma once
// One value definition of the catalogue: where a value lives in the meter's registers, how
// it is typed, shown and protected, and its texts in five languages. Definitions of the same
// macro in different catalogue versions are linked into a ring; the member that fits a meter
// is its "variant".
#include "core/meter/catalogue/CatalogueTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class CBitNames;
class CCacheReader;
class CCacheWriter;
class CCatalogueMeter;
class CRegisterSet;
class CUSMWerte;

class Cusewert
{
public:
    Cusewert();
    // A definition is an identity in its ring: copies would point into another ring.
    Cusewert(const Cusewert&) = delete;
    Cusewert& operator=(const Cusewert&) = delete;

    // --- fields, in the order the cache stores them ---
    QString macro;
    std::uint32_t versionBits = 0;
    QString spare[3];              // columns 12..14: minimum, maximum and default value texts
    Cusewert* nextVariant;         // ring of this macro's definitions; alone: itself
    int cacheIndex = -1;
    int reg = 0;
    int count = 0;
    QString coordLetters;
    int coordNumber = 0;
    int type = TYPE_FLOAT;
    int accessClass = 'C';
    bool isUnsigned = false;
    bool isHex = false;
    bool advanced = false;
    int protection = PROT_DISPLAY;
    QString units[4];              // shared (German and English), Russian, Polish, Spanish
    QStringList enums[kLanguageCount];
    QString descriptions[kLanguageCount];
    bool overlaid[kOverlayCount] = {false, false, false};
    Cusewert* unitSelector = nullptr;
    QString format;
    QString texts[kLanguageCount];
    CBitNames* bitNames = nullptr;

    const QString& MinText() const { return spare[0]; }
    const QString& MaxText() const { return spare[1]; }
    const QString& DefaultText() const { return spare[2]; }

    // --- variants ---
    const Cusewert* GetVariantFor(const CUSMWerte* version) const;
    const Cusewert* VariantForMeter(const CCatalogueMeter* meter) const;      // or none
    const Cusewert* VariantOrSelf(const CCatalogueMeter* meter) const;        // never null
    static bool ExistsFor(const Cusewert* def, const CCatalogueMeter* meter);

    // --- getters of the variant or itself ---
    int GetRegister(const CCatalogueMeter* meter) const;
    int GetCount(const CCatalogueMeter* meter) const;
    int GetType(const CCatalogueMeter* meter) const;
    QString GetFormat(const CCatalogueMeter* meter) const;
    bool IsUnsigned(const CCatalogueMeter* meter) const;
    int GetProtection(const CCatalogueMeter* meter) const;
    QString GetTypeName(const CCatalogueMeter* meter) const;
    QString GetProtectionText(const CCatalogueMeter* meter) const;
    QString GetCoordPrefix(const CCatalogueMeter* meter) const;
    QString GetCoordinate() const;
    QString GetText() const;
    QString GetDisplayText(const CCatalogueMeter* meter) const;
    QString GetTextByLanguage(const CCatalogueMeter* meter, int language) const;
    QString GetMenuTextByLanguage(const CCatalogueMeter* meter, int language) const;
    QString GetFixedUnit(const CCatalogueMeter* meter) const;
    QString GetUnitByLanguage(const CCatalogueMeter* meter, int language) const;
    const Cusewert* GetUnitSelector(const CCatalogueMeter* meter) const;
    QString GetUnit(const CCatalogueMeter* meter, const CRegisterSet* set) const;
    static QString GetBaseUnit(const Cusewert* def, const CCatalogueMeter* meter, const CRegisterSet* set);
    QString GetEnumTextAt(int index) const;
    QString GetEnumText(const CCatalogueMeter* meter, int index) const;
    QStringList GetEnumTexts(const CCatalogueMeter* meter) const;
    int FindEnumIndex(const QString& text) const;
    int FindEnumValue(const CCatalogueMeter* meter, const QString& text) const;
    QString JoinEnumTexts(int language) const;
    QString GetEnumList(const CCatalogueMeter* meter, int language) const;
    QString GetMenuName(const CCatalogueMeter* meter) const;
    bool IsNumeric() const { return type != TYPE_TEXT; }
    bool IsNumericFor(const CCatalogueMeter* meter) const;
    bool IsHex(const CCatalogueMeter* meter) const;

    // --- rules that accept a missing definition ---
    static bool IsParameter(const Cusewert* def, const CCatalogueMeter* meter);
    static bool IsReportable(const Cusewert* def, const CCatalogueMeter* meter, bool restrict);
    static bool IsWritable(const Cusewert* def, const CCatalogueMeter* meter);
    static bool IsVisible(const Cusewert* def, const CCatalogueMeter* meter);
    static bool MatchesFilter(const Cusewert* def, const CCatalogueMeter* meter, const QString& filter);

    // --- registrations ---
    void Register(const CCatalogueMeter* meter, CRegisterSet* set) const;
    void Unregister(const CCatalogueMeter* meter, CRegisterSet* set) const;
    static bool ReadRaw(const Cusewert* def, const CRegisterSet* set, std::uint16_t* buffer);
    const Cusewert* ReadRegisters(const CCatalogueMeter* meter, const CRegisterSet* set, std::uint16_t* buffer) const;

    // --- conversions between registers, numbers and texts ---
    // Register buffers are in host order, register 1 first; output buffers must hold
    // kMaxRegisterCount registers.
    bool ReadDouble(const CCatalogueMeter* meter, const CRegisterSet* set, double* out) const;
    // The number the registers hold by this definition's type; false, out unchanged, for a
    // text or code, which hold none.
    bool RegistersToNumber(const std::uint16_t* registers, double* out) const;
    bool ReadInt(const CCatalogueMeter* meter, const CRegisterSet* set, int* out) const;
    static QString& ReadText(const Cusewert* def, QString& out, const CCatalogueMeter* meter, const CRegisterSet* set,
                             bool* available = nullptr, bool forFiles = false);
    QString& FormatRaw(QString& out, const std::uint16_t* registers, bool forFiles) const;
    QString& FormatForParFile(QString& out, const std::uint16_t* registers, bool forFiles) const;
    QString& FormatDouble(QString& out, const CCatalogueMeter* meter, double value, bool forFiles) const;
    // The whole number an Integer or Long value prints: cut towards zero after a thousandth
    // more, kept within the 32-bit range; 0 for a number that is not finite.
    static long long WholeValue(double value);
    QString& FormatHexRegisters(QString& out, const std::uint16_t* registers) const;
    bool ParseToRegisters(const CCatalogueMeter* meter, const QString& text, std::uint16_t* out, bool forFiles) const;
    bool ParseDouble(const CCatalogueMeter* meter, const QString& text, double* out, bool forFiles) const;
    bool ParseHexRegisters(const CCatalogueMeter* meter, const QString& text, std::uint16_t* out) const;

    // --- status bits ---
    QString& GetStatusBitsText(QString& out, const CCatalogueMeter* meter, const CRegisterSet* set,
                               const QString& separator) const;

    // --- cache records ---
    // Indexes a cache record refers to; resolved once every record is read.
    struct sCacheLinks
    {
        int nextVariant = -1;
        int unitSelector = -1;
        int bitNames = -1;
    };
    void WriteCacheRecord(CCacheWriter& out) const;
    bool ReadCacheRecord(CCacheReader& in, sCacheLinks* links);

    // Equal in every field that decides whether two version lines share one definition.
    bool SameDefinition(const Cusewert& other) const;
};

// Reverses the byte order of one value so that it reads most significant byte first.
void SwapValueBytes(int type, unsigned char* bytes);
