// Reads arbitrary bytes as a curve-correction point file: a file is taken whole or refused
// whole, one holding a zero is refused, and every point it gives is a sorted, finite,
// bounded flow with both units.
#include "core/config/curvecorr/PointFile.h"

#include <QBuffer>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A zero byte (a zero character after the UTF-16 mark) is damage: such a file is refused,
// never read up to the zero.
bool HoldsZeroCharacter(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return bytes.contains('\0');
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QString text;
    if (ReadPointText(device, text) != EPointText::Read)
        return 0;
    if (HoldsZeroCharacter(bytes))
        std::abort();
    for (bool acfh : {false, true}) {
        CMpArr points = {PointFromM3h(1, 1)};
        if (LoadPointsText(text, acfh, points) != EPointText::Read) {
            if (points.size() != 1)
                std::abort();
            continue;
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            const sMp& p = points[i];
            for (double v : {p.qm3h, p.qacfh, p.e}) {
                if (!std::isfinite(v) || std::fabs(v) > POINT_FILE_MAX_VALUE)
                    std::abort();
            }
            if (i > 0 && CompareFlow(p, points[i - 1]))
                std::abort();
        }
    }
    return 0;
}
