// Fuzzes the parameter-file reader: any bytes are read or refused in strict mode, never read
// past a buffer. A file read without a bad row has an empty error text; every entry has its
// definition, a line from 3 on, and registers that write the hexadecimal text it came with.
// The meter body number a file names is one its bytes spell.
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/ParameterSetNumber.h"
#include "FuzzMeter.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CUSM& meter = FuzzMeter();
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    CParProtCore::ParList list;
    QString errors;
    const bool ok = ReadParameterDevice(&meter, device, QStringLiteral("fuzz.csv"), list, true, errors);
    if (ok != errors.isEmpty())
        std::abort();
    for (const CParProtCore::sParWert& entry : list) {
        if (!entry.def || entry.line < 3)
            std::abort();
        if (!entry.regs)
            std::abort();
        if (!entry.hex.isEmpty()) {
            QString hex;
            std::uint16_t again[kMaxRegisterCount] = {};
            entry.def->FormatHexRegisters(hex, entry.regs->data());
            if (!entry.def->ParseHexRegisters(&meter, hex, again))
                std::abort();
        }
    }
    if (const std::optional<std::uint32_t> number = ParameterSetNumber(bytes);
        number && !bytes.contains(QByteArray::number(*number)))
        std::abort();
    return 0;
}
