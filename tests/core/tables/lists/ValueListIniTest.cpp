// The one-time conversion of "usrlist.ini".
#include "ListsTestSupport.h"
#include "core/tables/lists/ValueListIni.h"

namespace {

class ValueListIniTest : public ListsTest
{
protected:
    // Titles of the lists read from the text, each with its macros.
    QStringList Convert(const QByteArray& text, ValueListArray& target)
    {
        Write("usrlist.ini", text);
        const int before = static_cast<int>(target.size());
        const int count = ReadValueListsIni(Path("usrlist.ini"), target);
        EXPECT_EQ(count, static_cast<int>(target.size()) - before);
        QStringList out;
        for (std::size_t i = static_cast<std::size_t>(before); i < target.size(); ++i)
            out << target[i]->title + u':' + Describe(*target[i]).join(u',');
        return out;
    }
};

TEST_F(ValueListIniTest, TitleLinesStartListsAndBlankLinesHoldMacros)
{
    const struct
    {
        const char* text;
        QStringList lists;
    } cases[] = {
        {"First\r\n Vwk\r\n  Cm  \r\nSecond\n\tC0\n", {"First:Vwk@sel,Cm@sel", "Second:C0@sel"}},
        // An empty line is a title line: its list has an empty title, the one before it none.
        {"Title\n\n Vwk\n", {":Vwk@sel"}},
        {" Vwk\nAfter\n Cm", {"After:Cm@sel"}},
        {"\x01Marked  \n Cm\n", {"Marked:Cm@sel"}},
        {"Unknown\n NoSuchMacro\nKnown\n NoSuchMacro\n Cm\n", {"Known:Cm@sel"}},
        // A title taken is dropped, unless the first list of that title was dropped itself.
        {"Twice\n Cm\nTwice\n Vwk\n", {"Twice:Cm@sel"}},
        {"Twice\nTwice\n Vwk\n", {"Twice:Vwk@sel"}},
        {"", {}},
        {"\xc4nderung\n Cm\n", {QString::fromUtf8("Änderung:Cm@sel")}},
    };
    for (const auto& c : cases) {
        ValueListArray target;
        EXPECT_EQ(Convert(c.text, target), c.lists) << c.text;
        for (const auto& list : target) {
            EXPECT_EQ(list->kind, LIST_USER);
            EXPECT_EQ(list->scope, SCOPE_SELECTED);
        }
    }
}

TEST_F(ValueListIniTest, ListsTitledLikeOnesAlreadyThereAreDropped)
{
    ValueListArray target;
    auto predefined = std::make_unique<sValueList>();
    predefined->title = "Overview";
    target.push_back(std::move(predefined));
    EXPECT_EQ(Convert("Overview\n Cm\nOwn\n Vwk\n", target), QStringList{"Own:Vwk@sel"});
    EXPECT_EQ(ReadValueListsIni(Path("missing.ini"), target), 0);
    EXPECT_EQ(target.size(), 2u);
}

} // namespace
