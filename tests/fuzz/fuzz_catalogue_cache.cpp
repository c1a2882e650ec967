// Fuzzes the catalogue cache reader: a cache file of any contents is read or rejected,
// never followed past its end or into a ring without end; and once a file is taken, one
// damaged byte anywhere makes it rejected.
#include "core/meter/catalogue/MatrixCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The stamp, time, CRC and checksum are right, so that the fuzzer spends its time on
    // the records. The first two bytes choose the byte to damage and how.
    const std::size_t pick = data[0];
    const std::uint8_t flip = static_cast<std::uint8_t>(data[1] | 1);
    QByteArray bytes = CacheBuildStamp();
    bytes.append(QByteArray(12, '\0'));
    bytes.append(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    SealCacheBytes(bytes);
    CMatrixCatalogue catalogue;
    if (!catalogue.ReadCacheBytes(bytes, 0, 0))
        return 0;
    // Walk every ring once, as the variant look-ups do.
    for (const Cusewert* def : catalogue.definitions) {
        const Cusewert* d = def;
        do
            d = d->nextVariant;
        while (d != def);
    }
    const qsizetype at = static_cast<qsizetype>(pick * static_cast<std::size_t>(bytes.size()) / 256);
    bytes[at] = static_cast<char>(bytes[at] ^ flip);
    CMatrixCatalogue damaged;
    if (damaged.ReadCacheBytes(bytes, 0, 0))
        std::abort();
    return 0;
}
