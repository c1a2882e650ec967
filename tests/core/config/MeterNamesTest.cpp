// The name of a new row of the meter settings and the rules of a rename.
#include "core/config/usmsettings/MeterNames.h"
#include "core/meter/usm/Usm.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The new number is one above the largest found behind the prefix, and gaps are not filled. Rows
// 2, 10 and 7 give 11, which also shows that numbers are compared by value and not as text.
// Without a numbered row the count starts at 1. The last case gives 6 although no row is exactly
// "neuer USM 5", so a number with other text around it can still count.
TEST(MeterNames, NewRowTakesTheNumberAboveTheLargest)
{
    const struct
    {
        QStringList rows;
        QString name;
    } cases[] = {
        {{}, "neuer USM 1"},
        {{"neuer USM 3", "Meter A"}, "neuer USM 4"},
        {{"Meter A", "Meter B"}, "neuer USM 1"},
        {{"neuer USM 2", "neuer USM 10", "neuer USM 7"}, "neuer USM 11"},
        {{"neuer USM x", "neuer USMs 5", "neuer USM 5b"}, "neuer USM 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextNewMeterName("neuer USM", c.rows), c.name) << c.rows.join(", ").toStdString();
}

TEST(MeterNames, RenameRules)
{
    // Owns the meters for the whole test, since the list handed to CheckMeterRename holds only raw
    // pointers to them.
    std::vector<std::unique_ptr<CUSM>> owned;
    for (const char* name : {"Meter A", "Meter B"})
        owned.push_back(std::make_unique<CUSM>(name, 0, 0));
    const std::vector<CUSM*> meters = {owned[0].get(), owned[1].get()};
    CUSM* self = meters[0];
    const struct
    {
        // Whitespace is cut at the end but kept at the start, so " Nord " becomes " Nord". Upper
        // and lower case count as different: "meter b" is accepted although "Meter B" exists.
        QString typed;
        // The meter being renamed, or null for a row that has no meter yet.
        const CUSM* self;
        QString old;
        ERenameCheck check;
        QString name;
        QString message;
    } cases[] = {
        {"Meter A", self, "Meter A", ERenameCheck::Unchanged, "Meter A", {}},
        {"Meter A  \t", self, "Meter A", ERenameCheck::Unchanged, "Meter A", {}},
        {"meter b", self, "Meter A", ERenameCheck::Accepted, "meter b", {}},
        {" Nord ", self, "Meter A", ERenameCheck::Accepted, " Nord", {}},
        {"   ", self, "Meter A", ERenameCheck::Empty, "", "Name leer"},
        {"a/b", self, "Meter A", ERenameCheck::InvalidName, "a/b", "Bitte benutzen sie einen gültigen Dateinamen"},
        {"a:b", self, "Meter A", ERenameCheck::InvalidName, "a:b", "Bitte benutzen sie einen gültigen Dateinamen"},
        {"x..y", self, "Meter A", ERenameCheck::InvalidName, "x..y", "Bitte benutzen sie einen gültigen Dateinamen"},
        {QString(151, u'n'), self, "Meter A", ERenameCheck::TooLong, QString(151, u'n'), "Der Name ist zu lang."},
        {"Meter B", self, "Meter A", ERenameCheck::Taken, "Meter B", "USM Name schon vorhanden"},
        // A row not created yet may not take any meter's name.
        {"Meter A", nullptr, "neuer USM 1", ERenameCheck::Taken, "Meter A", "USM Name schon vorhanden"},
        {"Meter C", nullptr, "neuer USM 1", ERenameCheck::Accepted, "Meter C", {}},
    };
    for (const auto& c : cases) {
        const sRenameResult result = CheckMeterRename(c.typed, c.old, meters, c.self);
        // Shortens the label so that the name of 151 characters does not flood the output.
        EXPECT_EQ(result.check, c.check) << c.typed.left(20).toStdString();
        // The cleaned name is returned for refused entries too, for example an empty one for three
        // typed spaces.
        EXPECT_EQ(result.name, c.name) << c.typed.left(20).toStdString();
        EXPECT_EQ(result.message, c.message) << c.typed.left(20).toStdString();
    }
}

} // namespace
