/*
 * Shortens a text to its first lines, cuts overlong ones, and ends with a count of the lines left
 * out; a text that fits gets no such note.
 */
#include "core/util/LeadingLines.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

QString LeadingLines(const QString& text, int maxLines, int maxLineChars)
{
    QString kept;
    qsizetype start = 0;
    for (int lines = 0; start < text.size() && lines < maxLines; ++lines) {
        const qsizetype feed = text.indexOf(u'\n', start);
        const qsizetype next = feed < 0 ? text.size() : feed + 1;
        const QStringView line = QStringView(text).sliced(start, next - start);
        QStringView content = line;
        while (!content.isEmpty() && (content.back() == u'\n' || content.back() == u'\r'))
            content.chop(1);
        if (content.size() > maxLineChars) {
            kept += content.first(maxLineChars);
            kept += QChar(u'…');
            // Puts the line's own ending back: with a limit of 3, "abcdef\r\n" becomes "abc…\r\n".
            kept += line.sliced(content.size());
        } else {
            kept += line;
        }
        start = next;
    }
    if (start >= text.size())
        return kept;
    const QStringView rest = QStringView(text).sliced(start);
    // A last line without a line feed counts too: "a\nb" and "a\nb\n" both give 2.
    const qsizetype more = rest.count(u'\n') + (rest.endsWith(u'\n') ? 0 : 1);
    return kept + Sprintf(LoadLangString(IDS_MORE_LINES), more);
}
