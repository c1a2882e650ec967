// Feeds arbitrary bytes to every line reader and code-page conversion: they must never
// crash, hang or read outside their buffers.
#include "core/util/CodePage.h"
#include "core/util/LineBuffer.h"
#include "core/util/TextFile.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

// The first input byte picks a code page and the rest becomes one payload, which the device
// readers, the in-memory line cursors and the wide-to-code-page conversion take in turn. Results
// are dropped; a run fails only by crashing, hanging or tripping a sanitizer.
constexpr int kCodePages[] = {1252, 1251, 1250, 437, CP_UTF8, CP_ACP};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 9 gives 9 % 6 = 3, so code page 437.
    const int codePage = kCodePages[data[0] % std::size(kCodePages)];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString line;
    while (ReadLineCp(buffer, codePage, line))
        WideToCodePage(line, codePage, '?', nullptr);

    // Each pass rewinds, since the reader before it has moved the device's position.
    buffer.seek(0);
    ReadUtf16Bom(buffer);
    while (ReadLineUtf16(buffer, line)) {
    }
    buffer.seek(0);
    SkipUtf8Bom(buffer);
    ReadUtf16File(buffer, line);
    buffer.seek(0);
    ReadTextFileCp(buffer, line, codePage);

    QByteArrayView cursor(bytes);
    while (ReadLineMultiByte(cursor, line, codePage)) {
    }

    // Halving drops an odd last byte: 7 bytes give 3 characters.
    const QString wide(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    QStringView wideCursor(wide);
    while (ReadLineWide(wideCursor, line)) {
    }
    bool used = false;
    WideToCodePage(wide, codePage, 0, &used);
    return 0;
}
