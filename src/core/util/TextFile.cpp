/*
 * Reads and writes text on an open device as UTF-16 little-endian or in a code page. Byte order
 * marks have calls of their own, which belong at the start of the file: they leave the position
 * behind the mark, or back at 0 when there is none. The text and line readers cut what they return
 * at the first zero character. SaveUtf8File and SaveUtf16File instead build the whole contents,
 * mark included, and pass them to SaveWholeFile. FindLineInFile shows the usual order: open, test
 * for the mark, then read line by line.
 */
#include "core/util/TextFile.h"

#include "core/util/CodePage.h"
#include "core/util/LogCategories.h"
#include "core/util/SaveFile.h"

#include <QFile>

namespace {

constexpr char16_t kLineFeed = 0x0A;
constexpr char16_t kCarriageReturn = 0x0D;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16Bom("\xFF\xFE");

QByteArray Utf16Bytes(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The low byte goes first whatever the machine's own byte order is: U+20AC is written as
        // AC 20.
        bytes[2 * i] = static_cast<char>(c & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(c >> 8);
    }
    return bytes;
}

bool StartsWithBytes(QIODevice& file, QByteArrayView bom)
{
    const QByteArray head = file.read(bom.size());
    if (head == bom)
        return true;
    // A file shorter than the mark ends up here too, as its few bytes differ from the mark. The
    // position goes to the start of the file, not to where the read began.
    file.seek(0);
    return false;
}

bool WriteBytes(QIODevice& file, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (file.write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    qCWarning(lcUtil) << "text write failed:" << file.errorString();
    return false;
}

QByteArrayView BytesUpToZero(QByteArrayView bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.first(zero);
}

QString UpToZero(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

QString FromUtf16Le(QByteArrayView bytes)
{
    // Halving the size leaves out an odd last byte. The casts to unsigned char below keep a low
    // byte from 0x80 up from being sign-extended over the high byte.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                              | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8)));
    return text;
}

} // namespace

bool ReadUtf16Bom(QIODevice& file)
{
    return StartsWithBytes(file, "\xFF\xFE");
}

bool SkipUtf8Bom(QIODevice& file)
{
    return StartsWithBytes(file, "\xEF\xBB\xBF");
}

bool WriteUtf16Bom(QIODevice& file)
{
    return WriteBytes(file, kUtf16Bom);
}

bool WriteUtf8Bom(QIODevice& file)
{
    return WriteBytes(file, kUtf8Bom);
}

qint64 ReadFileToBuffer(QIODevice& file, QByteArray& buffer, qint64& length)
{
    length = file.size();
    buffer = QByteArray(length, '\0');
    const qint64 read = file.read(buffer.data(), length);
    // length stays the size of the file, while the result is the number of bytes that were read;
    // after a short read the rest of the buffer is zeros. A failed read counts as 0 bytes.
    return read < 0 ? 0 : read;
}

ETextRead ReadUtf16File(QIODevice& file, QString& text)
{
    if (!file.isReadable()) {
        text.clear();
        return ETextRead::Unreadable;
    }
    const QString whole = FromUtf16Le(file.readAll());
    text = UpToZero(whole);
    // Only a zero character makes the text shorter, so a difference in size means there was one.
    // The caller still gets what stood before it.
    return text.size() == whole.size() ? ETextRead::Read : ETextRead::Damaged;
}

ETextRead ReadTextFileCp(QIODevice& file, QString& text, int codePage)
{
    const qint64 size = file.size();
    const QByteArray bytes = size > 0 ? file.read(size) : QByteArray();
    // An empty file counts as unreadable here, unlike in ReadUtf16File. size is that of the whole
    // file, so reading must begin at its start: behind a skipped mark the read falls short and the
    // text comes back empty.
    if (size <= 0 || bytes.size() < size) {
        text.clear();
        return ETextRead::Unreadable;
    }
    const QByteArrayView kept = BytesUpToZero(bytes);
    text = CodePageToWide(kept, codePage);
    return kept.size() == bytes.size() ? ETextRead::Read : ETextRead::Damaged;
}

bool ReadLineCp(QIODevice& file, int codePage, QString& line)
{
    QByteArray bytes = file.readLine();
    const bool lineFeed = bytes.endsWith('\n');
    if (lineFeed)
        bytes.chop(1);
    bytes.removeIf([](char c) { return c == '\r'; });
    // Only the end of the file gives no line feed and no bytes. An empty line in the middle has
    // its line feed and returns true, and so does a last line without one if it holds any text. On
    // false, line keeps its old value.
    if (!lineFeed && bytes.isEmpty())
        return false;
    line = CodePageToWide(BytesUpToZero(bytes), codePage);
    return true;
}

bool ReadLineUtf8(QIODevice& file, QString& line)
{
    return ReadLineCp(file, CP_UTF8, line);
}

bool ReadLineUtf16(QIODevice& file, QString& line)
{
    QString text;
    char unit[2];
    bool lineFeed = false;
    while (file.read(unit, 2) == 2) {
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(unit[0])
                                                 | (static_cast<unsigned char>(unit[1]) << 8));
        if (c == kLineFeed) {
            lineFeed = true;
            break;
        }
        if (c != kCarriageReturn)
            text += QChar(c);
    }
    line = UpToZero(text);
    // A last line without a line feed comes with false although line holds its text, so a caller
    // must look at line as well before it stops.
    return lineFeed;
}

bool WriteTextCp(QIODevice& file, int codePage, QStringView text, char defaultChar, bool* usedDefault)
{
    const bool utf8 = ResolveCodePage(codePage) == CP_UTF8;
    // UTF-8 has a code for every character, so neither a substitute nor the flag is passed on; the
    // flag is then cleared below so that the caller still finds a value in it.
    const QByteArray bytes = WideToCodePage(text, codePage, utf8 ? 0 : defaultChar, utf8 ? nullptr : usedDefault);
    if (utf8 && usedDefault)
        *usedDefault = false;
    return WriteBytes(file, bytes);
}

bool SaveUtf8File(const QString& path, QStringView text, QString* error)
{
    return SaveWholeFile(path, kUtf8Bom.toByteArray() + text.toUtf8(), error);
}

bool SaveUtf16File(const QString& path, QStringView text, QString* error)
{
    return SaveWholeFile(path, kUtf16Bom.toByteArray() + Utf16Bytes(text), error);
}

bool WriteTextUtf8(QIODevice& file, QStringView text)
{
    return WriteTextCp(file, CP_UTF8, text);
}

bool WriteTextUtf16(QIODevice& file, QStringView text)
{
    return WriteBytes(file, Utf16Bytes(text));
}

bool FindLineInFile(const QString& path, const QString& text, qint64 maxBytes, QString* line)
{
    // An empty text that is not null goes on and matches the first line read.
    if (text.isNull())
        return false;
    CReadableFile file(path);
    if (!OpenTextFileToRead(file, maxBytes))
        return false;
    // Without the mark the position is back at 0 and the lines are read in the CP_ACP code page.
    const bool utf16 = ReadUtf16Bom(file);
    QString current;
    for (;;) {
        const bool more = utf16 ? ReadLineUtf16(file, current) : ReadLineCp(file, CP_ACP, current);
        // A last UTF-16 line without a line feed still counts for the search.
        const bool have = more || (utf16 && !current.isEmpty());
        if (!have)
            return false;
        if (current.contains(text)) {
            if (line)
                *line = current;
            return true;
        }
        // Reached with a last UTF-16 line that had no line feed and did not match: nothing follows
        // it.
        if (!more)
            return false;
    }
}
