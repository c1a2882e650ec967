// The wizard's rules that need no window: the start page's continue caption and the text
// of the meter's AGA 10 status, which gas entries can be typed and how they read, and the
// preset buttons' states.
#include "core/inspection/AgaPresets.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/wizard/GasEntryRules.h"
#include "core/inspection/wizard/StartPageRules.h"
#include "core/util/LangStrings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Tables of inputs and expected results are run through the rule functions, which take plain
// values and return a caption, a text, a number or button states, so no page has to be built. The
// expected captions and status texts are German, the program's own wording while no language table
// is loaded. A table stays in force for the whole process, so the test that loads some unloads
// them at its end.
TEST(StartPageRules, TheContinueCaptionNamesWhatFollows)
{
    const struct
    {
        int source, logMode;
        const char* caption;
    } cases[] = {
        {SOS_SOURCE_PROGRAM, LOG_MODE_NEW, "AGA10 Messwerte..."},
        {SOS_SOURCE_PROGRAM, LOG_MODE_EXISTING, "AGA10 Messwerte..."},
        {SOS_SOURCE_MANUAL, LOG_MODE_NEW, "Prüfung durchführen!"},
        {SOS_SOURCE_METER, LOG_MODE_NEW, "Prüfung durchführen!"},
        {SOS_SOURCE_MANUAL, LOG_MODE_EXISTING, "Prüfprotokoll erzeugen!"},
        {SOS_SOURCE_METER, LOG_MODE_EXISTING, "Prüfprotokoll erzeugen!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPageContinueCaption(c.source, c.logMode), QString::fromUtf8(c.caption)) << c.source << c.logMode;
}

// An exclamation carries the marks of its language: Spanish opens it with its own.
TEST(StartPageRules, TheContinueCaptionExclaimsAsTheLanguageDoes)
{
    // Both rows ask for the same source and log mode, so the two captions differ by language
    // alone.
    const struct
    {
        const char* table;
        const char* caption;
    } cases[] = {{"en_US", "Run inspection!"}, {"es_ES", "¡Realizar inspección!"}};
    // Each table is loaded over the one before it; the tables are expected in the lang folder
    // beside the test program.
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + c.table));
        EXPECT_EQ(StartPageContinueCaption(SOS_SOURCE_METER, LOG_MODE_NEW), QString::fromUtf8(c.caption)) << c.table;
    }
    // Goes back to the built-in German texts, which the other tests here compare with.
    UnloadLanguageTable();
}

TEST(StartPageRules, Aga10StatusBitsAreListedInBitOrderUnlessOneIsUnknown)
{
    // 0x0005 is 0x0001 and 0x0004, hence two texts joined by a comma without a space. 0x011F has
    // six bits set and yields six texts, from 0x0001 up to 0x0100. One bit without a text is
    // enough to drop the list, even when the others in 0x0025 are known.
    const struct
    {
        unsigned status;
        const char* text;
    } cases[] = {
        {0x0005, "Komponenten,Druck"},
        {0x0004, "Druck"},
        {0x011F, "Komponenten,Timeout,Druck,Temperatur,Simulation,Berechnung"},
        {0x0025, "0025"}, // 0x0020 has no text: the formatted value instead of the list
        {0x8000, "0025"},
        {0x0000, ""},
    };
    // Each case passes the same "0025", so the result for 0x8000 shows that the fallback is
    // returned as given and not formatted from the status.
    for (const auto& c : cases)
        EXPECT_EQ(Aga10StatusBitsText(c.status, QStringLiteral("0025")), QString::fromUtf8(c.text)) << c.status;
}

TEST(GasEntryRules, TheSplitModeDecidesWhetherCPlusOrC6ToC10AreTyped)
{
    // Relies on the split modes being numbered without gaps from 0 to GAS_SPLIT_CUSTOM.
    for (int mode = 0; mode <= GAS_SPLIT_CUSTOM; ++mode) {
        const bool split = mode != GAS_SPLIT_NONE;
        // The sum and the single components exclude each other: with a split C6+ is typed, without
        // one C6 to C10 are.
        EXPECT_EQ(IsGasEntryEditable(GAS_C6PLUS, mode), split) << mode;
        for (int c = GAS_C6; c <= GAS_C10; ++c)
            EXPECT_EQ(IsGasEntryEditable(c, mode), !split) << mode << " " << c;
        // A sample of the entries that the split mode leaves alone.
        for (int c : {GAS_C1, GAS_NEOC5, GAS_CO2, GAS_H2O})
            EXPECT_TRUE(IsGasEntryEditable(c, mode)) << mode << " " << c;
    }
}

TEST(GasEntryRules, EntriesReadWithEitherSeparatorAndNothingNegative)
{
    // Reading stops at the first character that does not belong to the number, so "3x" gives 3,
    // and a leading blank is skipped. The words "inf" and "nan" give 0, although common number
    // parsers accept them.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" 2", 2}, {"-2", 0}, {"abc", 0}, {"", 0}, {"inf", 0}, {"nan", 0}, {"3x", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseGasEntry(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(GasEntryRules, PresetButtons)
{
    sAgaPreset builtIn;
    builtIn.nameId = 1114;
    sAgaPreset user;
    user.user = true;
    user.name = QStringLiteral("Nord");
    // Without a preset only saving as new is offered, modified or not. A built-in preset offers
    // nothing, even when modified. A user's preset can be deleted and renamed at any time, but
    // saved only when modified.
    const struct
    {
        const sAgaPreset* chosen;
        bool modified;
        sPresetButtons buttons; // save as new, save, delete, rename
    } cases[] = {
        {nullptr, false, {true, false, false, false}},
        {nullptr, true, {true, false, false, false}},
        {&builtIn, false, {}},
        {&builtIn, true, {}},
        {&user, false, {false, false, true, true}},
        {&user, true, {true, true, true, true}},
    };
    // On a failure -1 stands for no preset; otherwise the preset's user flag is printed.
    for (const auto& c : cases)
        EXPECT_EQ(PresetButtonStates(c.chosen, c.modified), c.buttons) << (c.chosen ? c.chosen->user : -1) << c.modified;
}

} // namespace
