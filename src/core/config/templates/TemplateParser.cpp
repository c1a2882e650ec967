#include "core/config/templates/TemplateParser.h"

#include "core/util/Scan.h"

namespace {

struct sKeyword
{
    QStringView text;
    ETemplateKeyword keyword;
};
constexpr sKeyword KEYWORDS[] = {{u"TEXT", TPL_TEXT},     {u"JPG", TPL_JPG},
                                 {u"FF", TPL_FF},         {u"KK_IMG", TPL_KK_IMG},
                                 {u"KK_STARTTAB", TPL_KK_STARTTAB}, {u"KK_DOTAB", TPL_KK_DOTAB}};

struct sMacroName
{
    QStringView text;
    ETemplateMacro kind;
};
// KK before K, so that the longer name wins.
constexpr sMacroName MACROS[] = {{u"KK", MACRO_KK}, {u"K", MACRO_K}, {u"N", MACRO_N}, {u"W", MACRO_W},
                                 {u"E", MACRO_E},   {u"Z", MACRO_Z}, {u"U", MACRO_U}, {u"S", MACRO_S},
                                 {u"D", MACRO_D},   {u"A", MACRO_A}};

constexpr QStringView OPEN = u"$(";

// ":%c=%lf" repeated while it matches; %c takes any one character.
sTemplateAttributes ScanAttributes(QString text)
{
    text.replace(u',', u'.');
    sTemplateAttributes attributes;
    QStringView rest(text);
    constexpr qsizetype LETTER = 1, EQUALS = 2, NUMBER = 3;
    while (rest.size() > NUMBER && rest[0] == u':' && rest[EQUALS] == u'=') {
        CScanner scan(rest.sliced(NUMBER));
        double value = 0;
        // "inf" and "nan" are read too: the renderer refuses what lies outside the page.
        if (!scan.Double(value))
            break;
        switch (rest[LETTER].unicode()) {
        case u'x': attributes.x = value; break;
        case u'y': attributes.y = value; break;
        case u'h': attributes.h = value; break;
        case u't': attributes.t = value; break;
        default: break; // other letters are read and ignored
        }
        rest = rest.sliced(NUMBER + scan.Position());
    }
    return attributes;
}

} // namespace

sTemplateItem ParseTemplateLine(QStringView line)
{
    sTemplateItem item;
    if (!line.startsWith(OPEN))
        return item;
    const QStringView body = line.sliced(OPEN.size());
    for (const sKeyword& keyword : KEYWORDS) {
        if (!body.startsWith(keyword.text))
            continue;
        const QStringView after = body.sliced(keyword.text.size());
        if (after.startsWith(u')')) {
            item.keyword = keyword.keyword;
            item.rest = after.sliced(1).toString();
        } else if (after.startsWith(u':')) {
            const qsizetype close = after.indexOf(u')');
            if (close < 0)
                return item;
            item.keyword = keyword.keyword;
            item.attributes = ScanAttributes(after.first(close).toString());
            item.rest = after.sliced(close + 1).toString();
        }
        return item;
    }
    return item;
}

sTemplateMacro ScanTemplateMacro(QStringView text, qsizetype pos)
{
    sTemplateMacro macro;
    const QStringView body = text.sliced(pos + OPEN.size());
    for (const sMacroName& name : MACROS) {
        if (!body.startsWith(name.text))
            continue;
        macro.kind = name.kind;
        const qsizetype argumentStart = pos + OPEN.size() + name.text.size();
        const qsizetype close = text.indexOf(u')', argumentStart);
        if (close < 0)
            return macro;
        macro.closed = true;
        macro.argument = text.sliced(argumentStart, close - argumentStart).toString();
        macro.end = close + 1;
        return macro;
    }
    return macro;
}

bool MacroArgumentName(const QString& argument, QString& name)
{
    if (!argument.startsWith(u':'))
        return false;
    name = argument.sliced(1);
    return true;
}
