#include "core/util/XmlShape.h"

#include "core/platform/Format.h"
#include "core/util/CodePage.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <QStringDecoder>
#include <algorithm>
#include <libxml/encoding.h>

namespace {

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool At(QByteArrayView text, qsizetype i, QByteArrayView what)
{
    return text.sliced(i).startsWith(what);
}

// The position after the next `end` from i, or the text's end when none follows.
qsizetype After(QByteArrayView text, qsizetype i, QByteArrayView end)
{
    const qsizetype at = text.indexOf(end, i);
    return at < 0 ? text.size() : at + end.size();
}

// Walks the markup from i to the next '>' outside quoted values, giving every other
// character outside them to visit; visit returning false stops the walk. The position of
// the '>', of the character that stopped the walk, or the end.
template <typename Visit>
qsizetype WalkMarkup(QByteArrayView text, qsizetype i, Visit visit)
{
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>' || !visit(c)) {
            return i;
        }
    }
    return i;
}

// The position after the markup that starts at i and ends at the next '>' outside quotes.
qsizetype AfterMarkup(QByteArrayView text, qsizetype i)
{
    const qsizetype end = WalkMarkup(text, i, [](char) { return true; });
    return end < text.size() ? end + 1 : end;
}

// The encoding the XML declaration at the start names, empty when it names none.
QByteArray DeclaredEncoding(QByteArrayView text)
{
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!At(text, start, "<?xml") || text.size() <= start + 5 || !IsXmlBlank(text[start + 5]))
        return {};
    const qsizetype end = text.indexOf("?>", start);
    const QByteArrayView declaration = text.sliced(start, (end < 0 ? text.size() : end) - start);
    qsizetype i = declaration.indexOf("encoding");
    if (i < 0)
        return {};
    for (i += 8; i < declaration.size() && IsXmlBlank(declaration[i]); ++i) {
    }
    if (i >= declaration.size() || declaration[i] != '=')
        return {};
    for (++i; i < declaration.size() && IsXmlBlank(declaration[i]); ++i) {
    }
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    return close < 0 ? QByteArray() : declaration.sliced(i + 1, close - i - 1).toByteArray();
}

QByteArray UnicodeToUtf8(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decode(encoding);
    return QString(decode(bytes)).toUtf8();
}

// The file's characters as UTF-8, converted as the parser would read them (UTF-16 and
// UTF-32 found by the first bytes, or the encoding the declaration names); null when the
// bytes are UTF-8 already. False, with the encoding's name, for one that cannot be read.
bool ToUtf8(QByteArrayView bytes, QByteArray& converted, QByteArray& encoding)
{
    const int head = static_cast<int>(std::min<qsizetype>(bytes.size(), 4));
    const xmlCharEncoding found = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), head);
    switch (found) {
    case XML_CHAR_ENCODING_UTF16LE: converted = UnicodeToUtf8(bytes, QStringConverter::Utf16LE); return true;
    case XML_CHAR_ENCODING_UTF16BE: converted = UnicodeToUtf8(bytes, QStringConverter::Utf16BE); return true;
    case XML_CHAR_ENCODING_UCS4LE: converted = UnicodeToUtf8(bytes, QStringConverter::Utf32LE); return true;
    case XML_CHAR_ENCODING_UCS4BE: converted = UnicodeToUtf8(bytes, QStringConverter::Utf32BE); return true;
    case XML_CHAR_ENCODING_NONE:
    case XML_CHAR_ENCODING_UTF8: break;
    default:
        // EBCDIC and the odd orders of UCS-4.
        encoding = xmlGetCharEncodingName(found);
        return false;
    }
    encoding = DeclaredEncoding(bytes);
    if (encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return true;
    return EncodingToUtf8(bytes, encoding.constData(), converted);
}

int LineAt(QByteArrayView text, qsizetype i)
{
    return static_cast<int>(text.first(i).count('\n')) + 1;
}

// The attributes of the start tag at i (a '<' before a name): its '=' outside quoted
// values. i moves past the tag.
int CountAttributes(QByteArrayView text, qsizetype& i)
{
    int count = 0;
    // The parser stops at a '<'.
    i = WalkMarkup(text, i + 1, [&count](char c) {
        count += c == '=';
        return c != '<';
    });
    return count;
}

// Reads the document type declaration at i up to its end. False at a declaration of
// attributes or of a parameter entity in its internal subset, with i at it.
bool ReadDoctype(QByteArrayView text, qsizetype& i)
{
    i = WalkMarkup(text, i + 9, [](char c) { return c != '['; });
    if (i < text.size() && text[i] == '>')
        return true;
    for (++i; i < text.size();) {
        if (text[i] == ']')
            return true;
        if (At(text, i, "<!--")) {
            i = After(text, i, "-->");
        } else if (At(text, i, "<?")) {
            i = After(text, i, "?>");
        } else if (At(text, i, "<!ATTLIST")) {
            return false;
        } else if (At(text, i, "<!ENTITY")) {
            qsizetype name = i + 8;
            while (name < text.size() && IsXmlBlank(text[name]))
                ++name;
            if (name < text.size() && text[name] == '%')
                return false;
            i = AfterMarkup(text, i);
        } else if (At(text, i, "<!")) {
            i = AfterMarkup(text, i);
        } else {
            ++i;
        }
    }
    return true;
}

} // namespace

sXmlShapeProblem XmlShapeProblem(QByteArrayView bytes, int maxNodes)
{
    QByteArray converted;
    QByteArray encoding;
    if (!ToUtf8(bytes, converted, encoding))
        return {Sprintf(LoadLangString(IDS_XML_ENCODING_UNREADABLE), QString::fromLatin1(encoding)), 1};
    const QByteArrayView view = converted.isNull() ? bytes : QByteArrayView(converted);
    qint64 nodes = 0;
    for (qsizetype i = view.indexOf('<'); i >= 0; i = view.indexOf('<', i)) {
        if (At(view, i, "<!--")) {
            i = After(view, i, "-->");
        } else if (At(view, i, "<![CDATA[")) {
            i = After(view, i, "]]>");
        } else if (At(view, i, "<?")) {
            i = After(view, i, "?>");
        } else if (At(view, i, "<!DOCTYPE")) {
            if (!ReadDoctype(view, i))
                return {LoadLangString(IDS_XML_DECLARES_ATTRIBUTES), LineAt(view, i)};
        } else if (At(view, i, "</") || At(view, i, "<!")) {
            ++i;
        } else {
            const qsizetype tag = i;
            const int attributes = CountAttributes(view, i);
            if (attributes > XML_MAX_ATTRIBUTES)
                return {Sprintf(LoadLangString(IDS_XML_TOO_MANY_ATTRIBUTES), XML_MAX_ATTRIBUTES), LineAt(view, tag)};
            nodes += 1 + attributes;
            if (nodes > maxNodes)
                return {Sprintf(LoadLangString(IDS_XML_TOO_MANY_NODES), maxNodes), LineAt(view, tag)};
        }
    }
    return {};
}
