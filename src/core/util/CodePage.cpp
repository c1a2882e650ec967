/*
 * Converts between UTF-16 and narrow encodings, with Qt doing UTF-8 and iconv the other code
 * pages. Each iconv conversion opens its own descriptor and runs CIconv::Convert until the input
 * is used up or a sequence stops it. The two code page functions then write a substitute, step
 * over the offending input, reset the descriptor and go on, while EncodingToUtf8 gives up at the
 * first stop. Output buffers are larger than their content, and a separate count of used bytes
 * marks the real end.
 */
#include "core/util/CodePage.h"

#include "core/platform/RuntimeLocale.h"

#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// The byte order is named because plain "UTF-16" would let iconv put a byte order mark in front of
// the output.
const char* WideName()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

QByteArray IconvName(int codePage)
{
    return "CP" + QByteArray::number(codePage);
}

// One iconv descriptor for the length of a conversion.
class CIconv
{
public:
    // iconv_open reports failure as -1 and not as null, so Ok() has to be checked before Convert
    // or Reset is called.
    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CIconv()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as possible; returns false with errno set at a stop.
    bool Convert(const char*& in, size_t& inLeft, QByteArray& out, qsizetype& used)
    {
        // A full buffer (E2BIG) is the one stop handled here: the next round enlarges it and
        // continues where iconv left off. The progress is kept as an offset, since resizing may
        // move the buffer.
        for (;;) {
            if (out.size() - used < 16)
                out.resize(out.size() * 2 + 16);
            char* inPtr = const_cast<char*>(in);
            char* outPtr = out.data() + used;
            size_t outLeft = static_cast<size_t>(out.size() - used);
            const size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            in = inPtr;
            used = outPtr - out.data();
            if (result != static_cast<size_t>(-1))
                return true;
            if (error != E2BIG) {
                errno = error;
                return false;
            }
        }
    }
    // Null buffers put the descriptor back into its initial shift state, so that a broken sequence
    // does not affect how the input after it is read.
    void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

// Writes at the used mark, not at the array's end, which may lie beyond it.
void AppendBytes(QByteArray& out, qsizetype& used, const char* bytes, qsizetype count)
{
    if (out.size() - used < count)
        out.resize(used + count + 16);
    std::memcpy(out.data() + used, bytes, static_cast<size_t>(count));
    used += count;
}

} // namespace

int ResolveCodePage(int codePage)
{
    return (codePage == CP_ACP || codePage == CP_THREAD_ACP) ? RuntimeLocale().codePage : codePage;
}

QString CodePageToWide(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    const int cp = ResolveCodePage(codePage);
    if (cp == CP_UTF8)
        return QString::fromUtf8(bytes);
    CIconv conv(WideName(), IconvName(cp).constData());
    if (!conv.Ok())
        return {};
    QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
    qsizetype used = 0;
    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    // Each stop consumes one byte, so the loop ends. A bad byte between "A" and "B" gives "A",
    // U+FFFD, "B".
    while (!conv.Convert(in, inLeft, out, used)) {
        // An undecodable or truncated sequence: one replacement character per byte.
        const char16_t replacement = 0xFFFD;
        AppendBytes(out, used, reinterpret_cast<const char*>(&replacement), 2);
        ++in;
        --inLeft;
        conv.Reset();
    }
    QString text(used / 2, Qt::Uninitialized);
    std::memcpy(text.data(), out.constData(), static_cast<size_t>(used / 2) * 2);
    return text;
}

QByteArray WideToCodePage(QStringView text, int codePage, char defaultChar, bool* usedDefault)
{
    if (usedDefault)
        *usedDefault = false;
    if (text.isEmpty())
        return {};
    const int cp = ResolveCodePage(codePage);
    if (cp == CP_UTF8)
        return text.toUtf8();
    CIconv conv(IconvName(cp).constData(), WideName());
    if (!conv.Ok())
        return {};
    const char fallback = defaultChar ? defaultChar : '?';
    QByteArray out(text.size() + 16, Qt::Uninitialized);
    qsizetype used = 0;
    const char* begin = reinterpret_cast<const char*>(text.utf16());
    const char* in = begin;
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    while (!conv.Convert(in, inLeft, out, used)) {
        // A character the code page cannot hold, or a broken surrogate: skip it whole.
        const qsizetype unit = (in - begin) / 2;
        // A surrogate pair counts as one character and gets one substitute. For "A", an emoji and
        // "B" (4 units) a stop at unit 1 skips 2 units, inLeft falls from 6 to 2 bytes, and the
        // result is "A?B".
        const qsizetype skip = (text[unit].isHighSurrogate() && unit + 1 < text.size()
                                && text[unit + 1].isLowSurrogate()) ? 2 : 1;
        AppendBytes(out, used, &fallback, 1);
        in += skip * 2;
        inLeft -= static_cast<size_t>(skip) * 2;
        if (usedDefault)
            *usedDefault = true;
        conv.Reset();
    }
    out.truncate(used);
    return out;
}

// A sequence cut off at the end also counts as a failure, and utf8 is assigned only on success, so
// the caller's old content survives a false.
bool EncodingToUtf8(QByteArrayView bytes, const char* encoding, QByteArray& utf8)
{
    CIconv conv("UTF-8", encoding);
    if (!conv.Ok())
        return false;
    QByteArray out(bytes.size() + 16, Qt::Uninitialized);
    qsizetype used = 0;
    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    if (!conv.Convert(in, inLeft, out, used))
        return false;
    out.truncate(used);
    utf8 = out;
    return true;
}

// Characters outside the ANSI code page become '?' without the caller being told.
QByteArray WideToAnsi(QStringView text)
{
    return WideToCodePage(text, CP_ACP);
}

QByteArray WideToUtf8(QStringView text)
{
    return text.toUtf8();
}

QString Utf8ToWide(QByteArrayView text)
{
    return QString::fromUtf8(text);
}
