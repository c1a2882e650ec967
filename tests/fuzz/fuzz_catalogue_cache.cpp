// Fuzzes the catalogue cache reader: a cache file of any contents is read or rejected,
// never followed past its end or into a ring without end.
#include "core/meter/catalogue/MatrixCatalogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The stamp, time and CRC are given, so that the fuzzer spends its time on the records.
    QByteArray bytes = CacheBuildStamp();
    bytes.append(QByteArray(12, '\0'));
    bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CMatrixCatalogue catalogue;
    if (catalogue.ReadCacheBytes(bytes, 0, 0)) {
        // Walk every ring once, as the variant look-ups do.
        for (const Cusewert* def : catalogue.definitions) {
            const Cusewert* d = def;
            do
                d = d->nextVariant;
            while (d != def);
        }
    }
    return 0;
}
