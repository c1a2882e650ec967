/*
 * Cuts, compares, searches and checks text. The public functions keep nothing between calls and
 * can be used in any order; they share the small character helpers at the top. Both splitters trim
 * through Trimmed but hand it a different test for what counts as a blank. The address and host
 * checks look at the spelling only and ask no resolver.
 */
#include "core/util/StringUtils.h"

#include "core/util/Scan.h"

#include <QUrl>
#include <array>

namespace {

bool IsTrimSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

QStringView Trimmed(QStringView text, bool (*isSpace)(QChar))
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    // Stopping at begin makes an all-blank text an empty view instead of one with a negative
    // length.
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool IsBlank(QChar c)
{
    return c == u' ';
}

char16_t FoldAscii(char16_t c)
{
    // The ASCII cases lie 32 apart: 'A' is 65 and 'a' is 97.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool EqualNoCase126(QChar a, QChar b)
{
    const char16_t x = a.unicode(), y = b.unicode();
    // If only one of the two is above 126, the plain comparison below finds them different.
    if (x <= 126 && y <= 126)
        return FoldAscii(x) == FoldAscii(y);
    return x == y;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

constexpr int kIpPartMax = 254;

} // namespace

int SplitString(QStringView text, QChar separator, QStringList& pieces)
{
    pieces.clear();
    qsizetype start = 0;
    bool found = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            pieces << Trimmed(text.sliced(start, i - start), IsTrimSpace).toString();
            start = i + 1;
            found = true;
        }
    }
    const QStringView last = Trimmed(text.sliced(start), IsTrimSpace);
    // "a;" gives "a" and an empty piece, ";" gives two empty pieces, and a text of blanks without
    // a separator gives none.
    if (found || !last.isEmpty())
        pieces << last.toString();
    return static_cast<int>(pieces.size());
}

int SplitInPlace(QStringView text, QChar separator, QList<QStringView>& pieces)
{
    pieces.clear();
    qsizetype start = 0;
    // Runs one step past the last character, so that the end of the text closes the last piece
    // just as a separator would.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator)
            continue;
        const QStringView piece = Trimmed(text.sliced(start, i - start), IsBlank);
        // start is 0 only for the first piece. ";a" gives just "a", "a;" gives "a" and an empty
        // piece, and an empty text gives nothing.
        if (!(start == 0 && piece.isEmpty()))
            pieces << piece;
        start = i + 1;
    }
    return static_cast<int>(pieces.size());
}

bool StartsWith(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix);
}

bool StartsWithA(QByteArrayView text, QByteArrayView prefix)
{
    return text.startsWith(prefix);
}

bool EndsWith(QStringView text, QStringView suffix)
{
    return text.endsWith(suffix);
}

bool EndsWithNoCase(QStringView text, QStringView suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

qsizetype StrStrNoCase(QStringView text, QStringView part)
{
    // Without this the loop would report an empty part as found at position 0.
    if (part.isEmpty())
        return -1;
    for (qsizetype i = 0; i + part.size() <= text.size(); ++i) {
        qsizetype j = 0;
        while (j < part.size() && EqualNoCase126(text[i + j], part[j]))
            ++j;
        if (j == part.size())
            return i;
    }
    return -1;
}

int FindStringInList(QStringView text, const QStringList& list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return static_cast<int>(i);
    return -1;
}

QString GetMonthAbbrev(int month)
{
    static const std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(names[(month >= 0 && month < 12) ? month : 0]);
}

QChar FindCsvSeparator(QStringView line)
{
    for (QChar c : line)
        if (c == u';' || c == u'\t')
            return c;
    return QChar(0);
}

bool WildcardMatch(QStringView pattern, QStringView name)
{
    // Greedy match with one backtrack point at the last '*'.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            // The star first stands for no characters at all; resume remembers where in the name
            // its run would end.
            star = p++;
            resume = n;
        } else if (star >= 0) {
            // On a mismatch the last star takes one character more and the rest of the pattern
            // starts again. With "*ab" and "aab", 'a' fits at 0 but 'b' fails at 1, so resume
            // becomes 1 and "ab" then fits to the end.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up here; stars left in the pattern may stand for nothing, any other
    // character means no match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool IsNotUrl(QStringView text)
{
    return !text.contains(u"://");
}

QString UrlDecode(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'+') {
            out += u' ';
        } else if (text[i] == u'%' && i + 2 < text.size()) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. The result is not looked at again, so "%2B"
            // gives a '+' that does not turn into a blank.
            out += QChar(static_cast<char16_t>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString PathToUrl(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool IsValidIpAddress(QStringView text)
{
    CScanner scan(text);
    unsigned parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The dot is asked for before the second to fourth number only, so "1.2.3" fails when the
        // fourth is due.
        if ((i > 0 && !scan.Literal(u'.')) || !scan.UInt(parts[i]))
            return false;
    }
    if (!scan.AtEnd())
        return false;
    bool allZero = true;
    for (unsigned part : parts) {
        if (part > kIpPartMax)
            return false;
        allZero = allZero && part == 0;
    }
    return !allZero;
}

bool IsValidHostName(QStringView text)
{
    constexpr qsizetype MAX_LABEL = 63;
    constexpr qsizetype MAX_NAME = 253;
    if (text.isEmpty() || text.size() > MAX_NAME)
        return false;
    bool letter = false;
    for (QStringView label : text.split(u'.')) {
        // split keeps empty parts, so "a..b" and a name with a dot at its end are refused here.
        if (label.isEmpty() || label.size() > MAX_LABEL || label.front() == u'-' || label.back() == u'-')
            return false;
        for (QChar c : label) {
            const bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if (!alpha && !(c >= u'0' && c <= u'9') && c != u'-')
                return false;
            letter = letter || alpha;
        }
    }
    return letter;
}

bool SplitHostPort(QStringView text, QString& host, int& port)
{
    constexpr int MAX_PORT = 65535;
    const qsizetype colon = text.indexOf(u':');
    // The first test covers both a missing colon (-1) and an empty host (0). The second refuses
    // IPv6 addresses, which hold several colons.
    if (colon <= 0 || text.count(u':') != 1)
        return false;
    bool ok = false;
    const int number = text.mid(colon + 1).toInt(&ok);
    if (!ok || number < 1 || number > MAX_PORT)
        return false;
    // The outputs are set only after the last check, which keeps them untouched on failure. The
    // host's spelling is not checked here.
    host = text.left(colon).toString();
    port = number;
    return true;
}
