/*
 * Converts between single-byte code pages and UTF-16 text with iconv. Each call opens its own
 * converter and closes it again before returning. What cannot be converted becomes '?', and ok
 * reports only whether iconv knows the code page, not whether characters were replaced.
 */
#include "meter/catalogue/CatalogueCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

QByteArray IconvName(int codePage)
{
    return codePage == 437 ? QByteArrayLiteral("CP437") : "CP" + QByteArray::number(codePage);
}

} // namespace

QString DecodeCodePage(QByteArrayView bytes, int codePage, bool* ok)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes = bytes.first(end);
    iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    QString out;
    // One UTF-16 unit per byte is enough for a single-byte code page; the unused tail is cut off
    // at the end.
    out.resize(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = static_cast<size_t>(out.size()) * 2;
    // iconv stops at the byte it cannot convert, with the pointers already moved past the good
    // ones. For 'A', an undefined byte and 'B', the first pass writes A, the code below adds '?'
    // and skips the byte, and the second pass writes B.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte without a character (undefined in the code page) becomes '?'.
        if (dstLeft < 2)
            break;
        *reinterpret_cast<char16_t*>(dst) = u'?';
        dst += 2;
        dstLeft -= 2;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // dstLeft counts bytes, two for each unused unit.
    out.resize(out.size() - static_cast<qsizetype>(dstLeft / 2));
    if (ok)
        *ok = true;
    return out;
}

QByteArray EncodeCodePage(const QString& text, int codePage, bool* ok)
{
    iconv_t cd = iconv_open(IconvName(codePage).constData(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray out;
    out.reserve(text.size());
    // One character at a time, so that a missing one becomes '?' without losing the rest.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is passed to iconv as one character, so it yields one '?' at most, not
        // two.
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.constData() + i));
        size_t inLeft = static_cast<size_t>(units) * 2;
        char buffer[8];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            // Puts the converter back into its initial state, so that a failed character cannot
            // affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - dstLeft));
        }
        i += units - 1;
    }
    iconv_close(cd);
    if (ok)
        *ok = true;
    return out;
}
