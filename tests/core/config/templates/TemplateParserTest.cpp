// The template language: items of a line with their attributes, inline macros and the
// questions a template asks.
#include "core/config/templates/TemplateParser.h"
#include "core/config/templates/TemplateQuestions.h"
#include "support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(TemplateParser, ItemsOfALine)
{
    const struct
    {
        const char* line;
        ETemplateKeyword keyword;
        const char* rest;
    } cases[] = {
        {"$(TEXT)Summe", TPL_TEXT, "Summe"},
        {"$(TEXT:x=2.5)$(W:Cm) m/s", TPL_TEXT, "$(W:Cm) m/s"},
        {"$(JPG:h=1)logo.jpg ", TPL_JPG, "logo.jpg "},
        {"$(FF)", TPL_FF, ""},
        {"$(KK_IMG:h=8)", TPL_KK_IMG, ""},
        {"$(KK_STARTTAB)", TPL_KK_STARTTAB, ""},
        {"$(KK_DOTAB)", TPL_KK_DOTAB, ""},
        // The keyword is a prefix; what follows it must be ")" or ":".
        {"$(TEXTE)x", TPL_INVALID, ""},
        {"$(FFF)", TPL_INVALID, ""},
        {"$(text)x", TPL_INVALID, ""},
        {"Summe", TPL_INVALID, ""},
        {" $(TEXT)x", TPL_INVALID, ""},
        // Attributes need their ")".
        {"$(TEXT:x=3", TPL_INVALID, ""},
        {"$(TEXT:garbage)rest", TPL_TEXT, "rest"},
    };
    for (const auto& c : cases) {
        const sTemplateItem item = ParseTemplateLine(QString::fromUtf8(c.line));
        EXPECT_EQ(item.keyword, c.keyword) << c.line;
        // For an invalid line only the keyword counts; the empty rest in those rows expects
        // nothing.
        if (c.keyword != TPL_INVALID) {
            EXPECT_EQ(item.rest, c.rest) << c.line;
        }
    }
}

TEST(TemplateParser, AttributesInCentimetresWithEitherSeparator)
{
    // The unknown q=9 is skipped without ending the scan, a space before a number is allowed, and
    // exponents are read: -1e-1 gives -0.1.
    const sTemplateItem item = ParseTemplateLine(u"$(TEXT:x=2,5:q=9:y= 27.7:h=-1e-1:t=0.6)x");
    EXPECT_EQ(item.attributes.x, 2.5);
    EXPECT_EQ(item.attributes.y, 27.7);
    EXPECT_EQ(item.attributes.h, -0.1);
    EXPECT_EQ(item.attributes.t, 0.6);
    // The scan ends at the first piece that is no attribute; what follows it counts for nothing.
    const sTemplateItem partial = ParseTemplateLine(u"$(TEXT:x=1:y:h=2)x");
    // The y without a value ends the scan, so x=1 is kept and h=2 is never reached.
    EXPECT_EQ(partial.attributes.x, 1.0);
    EXPECT_FALSE(partial.attributes.h);
    // Numbers of any size are read as they stand; the page decides whether they place an item.
    const sTemplateItem huge = ParseTemplateLine(u"$(TEXT:x=nan:y=-1e308:t=inf:h=1e999)x");
    // Stops the test here if a value is unset, because the lines below dereference x.
    ASSERT_TRUE(huge.attributes.x && huge.attributes.y && huge.attributes.t && huge.attributes.h);
    // NaN is unequal even to itself, so it can't be compared like the others.
    EXPECT_TRUE(std::isnan(*huge.attributes.x));
    EXPECT_EQ(huge.attributes.y, -1e308);
    EXPECT_EQ(huge.attributes.t, HUGE_VAL);
    // 1e999 is beyond the range of a double and becomes infinity instead of being refused.
    EXPECT_EQ(huge.attributes.h, HUGE_VAL);
}

TEST(TemplateParser, MacrosEndAtTheNextParenthesis)
{
    // The argument is everything between the macro's letters and the next ")", colon included. So
    // $(Datum) is D with "atum", and the inner ")" of "(Vorname)" already ends its macro. Without
    // a ")" the kind is still reported, but closed is false.
    const struct
    {
        const char* text;
        ETemplateMacro kind;
        const char* argument;
        bool closed;
    } cases[] = {
        {"$(KK:qm3ph)", MACRO_KK, ":qm3ph", true},
        {"$(K:Cm)", MACRO_K, ":Cm", true},
        {"$(W:FOO)", MACRO_W, ":FOO", true},
        {"$(Datum)", MACRO_D, "atum", true},
        {"$(S)", MACRO_S, "", true},
        {"$(A:Name (Vorname))", MACRO_A, ":Name (Vorname", true},
        {"$(FOO)", MACRO_NONE, "", false},
        {"$(W:Cm", MACRO_W, "", false},
    };
    for (const auto& c : cases) {
        const sTemplateMacro macro = ScanTemplateMacro(QString::fromUtf8(c.text), 0);
        EXPECT_EQ(macro.kind, c.kind) << c.text;
        EXPECT_EQ(macro.closed, c.closed) << c.text;
        if (c.closed) {
            EXPECT_EQ(macro.argument, c.argument) << c.text;
        }
    }
}

TEST(TemplateParser, QuestionsAreAskedOnce)
{
    // Of seven macros two questions remain, in order of first appearance: the empty prompt, the
    // unclosed Datum and the repeats of Prüfer and Ort, within a line or across lines, add
    // nothing.
    const std::vector<CAskField> fields = CollectTemplateQuestions(
        {"$(TEXT)$(A:Prüfer) und $(A:Ort)", "$(TEXT)$(A:)$(A:Prüfer)", "$(TEXT)$(A:Datum", "$(TEXT)$(A:Ort)"});
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].prompt, "Prüfer");
    // Control numbers count up from 9000 in the order of the questions.
    EXPECT_EQ(fields[0].ctrlId, 9000);
    EXPECT_EQ(fields[1].prompt, "Ort");
    EXPECT_EQ(fields[1].ctrlId, 9001);

    std::vector<CAskField> answered = fields;
    answered[0].answer = "Meier";
    EXPECT_EQ(AnswerOf(answered, "Prüfer"), "Meier");
    // A question left without an answer yields a single space, whereas a prompt that is not among
    // the fields comes back as its own text.
    EXPECT_EQ(AnswerOf(answered, "Ort"), " ");
    EXPECT_EQ(AnswerOf(answered, "nie gefragt"), "nie gefragt");
}

} // namespace
