// The catalogue cache: the loaded catalogue dumped with pointers as indexes, so that the
// next start need not read and descramble every source file.
#include "core/meter/catalogue/CacheStream.h"
#include "core/meter/catalogue/CatalogueLines.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/BuildId.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"

#include <QFile>
#include <zlib.h>

namespace {

constexpr int kStampSize = 28;
// Sanity bounds of the section counts; far beyond any real catalogue.
constexpr int kMaxSets = 10000;
// Bounds the definition section and also the member list of each version and the list of heads,
// since those hold definition indexes.
constexpr int kMaxDefinitions = 200000;
// A definition record takes at least this many bytes (fixed fields and empty strings).
constexpr int kMinDefinitionBytes = 148;
constexpr int kChecksumSize = 4;

// The CRC-32 of the bytes, little-endian like every integer of the file.
QByteArray CacheChecksum(const QByteArray& bytes)
{
    // The inner call with Z_NULL gives zlib's starting value; the outer one runs over the data.
    const auto crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
    CCacheWriter out;
    out.UInt32(crc);
    return out.Data();
}

} // namespace

// Must be the last step of writing: ReadCacheBytes takes the final four bytes as the checksum of
// everything before them, so bytes appended or changed afterwards make the file fail.
void SealCacheBytes(QByteArray& bytes)
{
    bytes.append(CacheChecksum(bytes));
}

QByteArray CacheBuildStamp()
{
    // The program's build id rather than a compile time: an incremental build need not
    // compile this file, but it always links the program anew.
    QByteArray stamp = QByteArrayLiteral("TVQBIN ") + ExecutableBuildId().left(kStampSize - 8);
    // The prefix takes 7 bytes and the id at most 20, so at least one zero byte follows. The fixed
    // width matters because ReadCacheBytes compares exactly kStampSize bytes before it reads on.
    stamp.resize(kStampSize, '\0');
    return stamp;
}

QString CMatrixCatalogue::CachePath(const QString& settingsDir)
{
    return settingsDir + QStringLiteral("/tvqcache.bin");
}

// ReadCacheSections reads these fields back inline, in this order and without field tags. A change
// here needs the same change there, or every later value is read from the wrong place.
void CBitNames::WriteCacheRecord(CCacheWriter& out) const
{
    out.Int32(index);
    out.String(macro);
    out.Int32(pathPosition);
    out.Int32(firstVersion);
    out.Int32(lastVersion);
    for (const auto& language : names) {
        for (const QString& name : language)
            out.String(name);
    }
    for (bool r : red)
        out.Bool(r);
    out.Bool(status);
}

// Pointers to other definitions and to the bit set become indexes. WriteCache must have numbered
// all definitions first, because a record may refer to one that is written after it.
void Cusewert::WriteCacheRecord(CCacheWriter& out) const
{
    out.Int32(cacheIndex);
    out.String(macro);
    out.UInt32(versionBits);
    for (const QString& s : spare)
        out.String(s);
    // There is no null test here: a definition without other variants has to link to itself, which
    // is also what the ring check on reading demands.
    out.Int32(nextVariant->cacheIndex);
    out.Int32(reg);
    out.Int32(count);
    out.String(coordLetters);
    out.Int32(coordNumber);
    out.Int32(type);
    out.Int32(accessClass);
    out.Bool(isUnsigned);
    out.Bool(isHex);
    out.Bool(advanced);
    out.Int32(protection);
    for (const QString& u : units)
        out.String(u);
    for (const QStringList& list : enums)
        WriteCacheStringArray(out, list);
    for (const QString& d : descriptions)
        out.String(d);
    for (bool flag : overlaid)
        out.Bool(flag);
    // -1 stands for no selector and is turned back into a null pointer on reading.
    out.Int32(unitSelector ? unitSelector->cacheIndex : -1);
    out.String(format);
    for (const QString& t : texts)
        out.String(t);
    out.Int32(bitNames ? bitNames->index : -1);
}

// Mirrors WriteCacheRecord field by field. The links stay plain numbers, because a target may not
// have been read yet; ReadCacheSections turns them into pointers. Range checks come last, once all
// fields are read, and a failed read shows up there through in.Ok().
bool Cusewert::ReadCacheRecord(CCacheReader& in, sCacheLinks* links)
{
    cacheIndex = in.Int32();
    macro = in.String();
    versionBits = in.UInt32();
    for (QString& s : spare)
        s = in.String();
    links->nextVariant = in.Int32();
    reg = in.Int32();
    count = in.Int32();
    coordLetters = in.String();
    coordNumber = in.Int32();
    type = in.Int32();
    accessClass = in.Int32();
    isUnsigned = in.Bool();
    isHex = in.Bool();
    advanced = in.Bool();
    protection = in.Int32();
    for (QString& u : units)
        u = in.String();
    for (QStringList& list : enums)
        list = in.StringArray();
    for (QString& d : descriptions)
        d = in.String();
    for (bool& flag : overlaid)
        flag = in.Bool();
    links->unitSelector = in.Int32();
    format = in.String();
    for (QString& t : texts)
        t = in.String();
    links->bitNames = in.Int32();
    // The loader never makes such a definition; a cache holding one was not written by us.
    return in.Ok() && count >= 0 && count <= kMaxRegisterCount && type >= 0 && type < kTypeCount && protection >= 0
           && protection < kProtectionCount && CoordinateLettersToIndex(coordLetters) >= 0;
}

void CUSMWerte::WriteCacheRecord(CCacheWriter& out) const
{
    out.Int32(static_cast<std::int32_t>(size()));
    for (const Cusewert* def : *this)
        out.Int32(def->cacheIndex);
    out.Int32(versionNumber);
    out.String(filePath);
    // The cast keeps all 32 bits, so bit 31 also comes back unchanged through UInt32.
    out.Int32(static_cast<std::int32_t>(versionBit));
    for (const QStringList& list : headers)
        WriteCacheStringArray(out, list);
    for (const std::vector<bool>& flags : headerOverlaid) {
        out.Int32(static_cast<std::int32_t>(flags.size()));
        for (bool flag : flags)
            out.Bool(flag);
    }
    out.Int32(static_cast<std::int32_t>(pathNumbers.size()));
    for (std::uint8_t p : pathNumbers)
        out.Byte(p);
}

// Writes a 40-byte head (stamp 28, time 8, crc 4), then the bit sets, definitions, versions and
// ring heads, each section led by its count. Sets come before definitions so that the reader can
// resolve a definition's set at once.
void CMatrixCatalogue::WriteCache(std::int64_t newestTime, std::uint32_t crc) const
{
    // Numbers every definition by its position before anything is written. Bit sets are not
    // renumbered: their index must already equal their position in bitValues, or the reader
    // rejects the file.
    for (size_t i = 0; i < definitions.size(); ++i)
        definitions[i]->cacheIndex = static_cast<int>(i);
    CCacheWriter out;
    out.Bytes(CacheBuildStamp());
    out.Int64(newestTime);
    out.UInt32(crc);
    out.Int32(static_cast<std::int32_t>(bitValues.size()));
    for (const CBitNames* set : bitValues)
        set->WriteCacheRecord(out);
    out.Int32(static_cast<std::int32_t>(definitions.size()));
    for (const Cusewert* def : definitions)
        def->WriteCacheRecord(out);
    out.Int32(static_cast<std::int32_t>(versions.size()));
    for (const CUSMWerte* version : versions)
        version->WriteCacheRecord(out);
    out.Int32(static_cast<std::int32_t>(heads.size()));
    for (const Cusewert* head : heads)
        out.Int32(head->cacheIndex);
    QByteArray bytes = out.Data();
    SealCacheBytes(bytes);
    // Written whole or not at all: a full disk leaves the old file, never half a new one.
    SaveWholeFile(CachePath(m_settingsDir), bytes);
}

bool CMatrixCatalogue::ReadCache(std::int64_t newestTime, std::uint32_t crc)
{
    CReadableFile file(CachePath(m_settingsDir));
    if (!OpenFileToRead(file, CATALOGUE_CACHE_MAX_BYTES))
        return false;
    return ReadCacheBytes(file.data(), newestTime, crc);
}

// Rejects on checksum, stamp, time and source crc before it touches the catalogue; only
// ReadCacheSections fills it.
bool CMatrixCatalogue::ReadCacheBytes(const QByteArray& bytes, std::int64_t newestTime, std::uint32_t crc)
{
    // A damaged byte anywhere, even one that still parses, rejects the whole file.
    if (bytes.size() < kChecksumSize || CacheChecksum(bytes.chopped(kChecksumSize)) != bytes.right(kChecksumSize))
        return false;
    CCacheReader in(bytes.chopped(kChecksumSize));
    if (in.Bytes(kStampSize) != CacheBuildStamp())
        return false;
    const std::int64_t storedTime = in.Int64();
    const std::uint32_t storedCrc = in.UInt32();
    // The stored time may equal or exceed the newest source time: with 100 stored, a newest time
    // of 100 passes and 101 does not. The crc has to match exactly.
    if (!in.Ok() || storedTime < newestTime || storedCrc != crc)
        return false;
    if (ReadCacheSections(in))
        return true;
    // A failed parse has already put objects into the catalogue's lists, so they are dropped here
    // rather than left half linked.
    Clear();
    return false;
}

// Expects empty lists, since stored indexes are used as positions in bitValues and definitions.
// Works in two stages: first all records are read, with links kept as numbers, then the links are
// checked as a whole and turned into pointers. On false the lists may be partly filled and the
// caller has to clear them.
bool CMatrixCatalogue::ReadCacheSections(CCacheReader& in)
{
    const int setCount = in.Count(kMaxSets, 16);
    for (int i = 0; i < setCount && in.Ok(); ++i) {
        auto* set = new CBitNames;
        // Listed before its fields are read, so that an early return leaves no object outside the
        // lists; definitions are handled the same way.
        bitValues.push_back(set);
        set->index = in.Int32();
        set->macro = in.String();
        set->pathPosition = in.Int32();
        set->firstVersion = in.Int32();
        set->lastVersion = in.Int32();
        for (auto& language : set->names) {
            for (QString& name : language)
                name = in.String();
        }
        for (bool& r : set->red)
            r = in.Bool();
        set->status = in.Bool();
        // pathPosition is -1 or a position inside the macro: a macro of 5 characters allows -1..4.
        // The index must equal the position because definitions refer to sets by it.
        if (set->pathPosition < -1 || set->pathPosition >= set->macro.size() || set->index != i)
            return false;
    }
    const int defCount = in.Count(kMaxDefinitions, kMinDefinitionBytes);
    std::vector<Cusewert::sCacheLinks> links(static_cast<size_t>(defCount));
    for (int i = 0; i < defCount && in.Ok(); ++i) {
        auto* def = new Cusewert;
        definitions.push_back(def);
        if (!def->ReadCacheRecord(in, &links[static_cast<size_t>(i)]))
            return false;
        // All sets are read by now, so this link is resolved at once, unlike those between
        // definitions.
        const int set = links[static_cast<size_t>(i)].bitNames;
        if (set < -1 || set >= static_cast<int>(bitValues.size()))
            return false;
        def->bitNames = set >= 0 ? bitValues[static_cast<size_t>(set)] : nullptr;
    }
    auto validDef = [&](int index) { return index >= 0 && index < defCount; };
    const int versionCount = in.Count(kMaxVersions, 4);
    for (int v = 0; v < versionCount && in.Ok(); ++v) {
        const int m = in.Count(kMaxDefinitions, 4);
        // The members precede the number and path that the constructor needs, so they wait in a
        // local list.
        std::vector<Cusewert*> members;
        for (int i = 0; i < m && in.Ok(); ++i) {
            const int index = in.Int32();
            if (!validDef(index))
                return false;
            members.push_back(definitions[static_cast<size_t>(index)]);
        }
        // Read in its own statement: C++ does not fix the order in which arguments are evaluated,
        // so two reads inside the call could swap.
        const int number = in.Int32();
        auto* version = new CUSMWerte(number, in.String());
        versions.push_back(version);
        version->assign(members.begin(), members.end());
        version->versionBit = in.UInt32();
        for (QStringList& list : version->headers)
            list = in.StringArray();
        // Which headings each overlay gave, as the values' own flags: a Polish export takes
        // the Polish ones.
        for (std::vector<bool>& flags : version->headerOverlaid) {
            const int k = in.Count(kMenuIndexCount, 1);
            for (int i = 0; i < k; ++i)
                flags.push_back(in.Bool());
        }
        const int p = in.Count(kMenuIndexCount, 1);
        for (int i = 0; i < p; ++i) {
            // Byte gives 0 when the data has run out, which passes the range check; the Ok() test
            // after the heads rejects such a file.
            const std::uint8_t path = in.Byte();
            if (path > kMaxPathNumber)
                return false;
            version->pathNumbers.push_back(path);
        }
    }
    const int headCount = in.Count(kMaxDefinitions, 4);
    for (int i = 0; i < headCount && in.Ok(); ++i) {
        const int index = in.Int32();
        if (!validDef(index))
            return false;
        heads.push_back(definitions[static_cast<size_t>(index)]);
    }
    // Anything after the heads means the file is not what we wrote.
    if (!in.Ok() || !in.AtEnd())
        return false;
    // Every definition must lie on a ring of its own macro: the next-variant links must form
    // a permutation, or walking a ring would never come back.
    std::vector<bool> isTarget(static_cast<size_t>(defCount), false);
    for (int i = 0; i < defCount; ++i) {
        const int next = links[static_cast<size_t>(i)].nextVariant;
        // Example: the links 0 to 1, 1 to 2 and 2 to 1 hit 1 twice and are rejected; a walk from 0
        // would circle between 1 and 2 for ever. The macro comparison keeps two macros from
        // sharing a ring.
        if (!validDef(next) || isTarget[static_cast<size_t>(next)] || definitions[static_cast<size_t>(i)]->cacheIndex != i
            || definitions[static_cast<size_t>(next)]->macro != definitions[static_cast<size_t>(i)]->macro)
            return false;
        isTarget[static_cast<size_t>(next)] = true;
    }
    // Pointers between definitions are set only after the whole link table has passed. For the
    // selector -1 is the only negative value accepted.
    for (int i = 0; i < defCount; ++i) {
        const Cusewert::sCacheLinks& l = links[static_cast<size_t>(i)];
        Cusewert* def = definitions[static_cast<size_t>(i)];
        if (!validDef(l.nextVariant) || (l.unitSelector != -1 && !validDef(l.unitSelector)))
            return false;
        def->nextVariant = definitions[static_cast<size_t>(l.nextVariant)];
        def->unitSelector = l.unitSelector >= 0 ? definitions[static_cast<size_t>(l.unitSelector)] : nullptr;
    }
    return true;
}
