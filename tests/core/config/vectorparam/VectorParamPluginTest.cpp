// The plug-in interface: the object's table as the header lays it out, the program's
// bounds on what a plug-in gives (counts, texts without their terminator, no object), and
// the test plug-in loaded from its file.
#include "core/config/vectorparam/VectorParamCalculator.h"
#include "core/config/vectorparam/VectorParamLibrary.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

// The table slot of a virtual member function: in the Itanium C++ ABI a pointer to one
// holds 1 + the slot's byte offset in the table.
template <typename F>
long SlotOf(F function)
{
    // Mirrors the two words of a member function pointer: the function or slot value, and the
    // adjustment of the object pointer.
    struct
    {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    } representation;
    // The copy below reads as many bytes as the mirror has, so a pointer of another size must not
    // compile.
    static_assert(sizeof(function) == sizeof(representation));
    std::memcpy(&representation, &function, sizeof representation);
    // An even value is the address of an ordinary function, which has no slot; -1 matches none of
    // the expected numbers.
    if ((representation.ptr & 1) == 0)
        return -1;
    // With 8-byte pointers a stored value of 17 means offset 16, which is slot 2.
    return static_cast<long>((representation.ptr - 1) / sizeof(void*));
}

// Never instantiated, and still abstract. It exists only to add one virtual function behind the
// inherited ones, whose slot number tells how many the base has.
struct CProbe : CVectorParamPlugin
{
    virtual void Next() {}
};

TEST(VectorParamAbi, SixOperationsInTheirSlotsAndNothingElse)
{
    // A virtual destructor would take up slots of its own in the table and move the operations
    // declared after it. Plug-ins are therefore let go through a separate function, not by
    // deleting them through this type.
    static_assert(!std::has_virtual_destructor_v<CVectorParamPlugin>);
    static_assert(std::is_abstract_v<CVectorParamPlugin>);
    // A row holds pointers to its text buffers, not the texts themselves, so the buffers must
    // exist before a row is handed to a plug-in.
    static_assert(std::is_same_v<decltype(sVectorParamRow::field), char16_t* [VP_FIELD_COUNT]>);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::GetSensorTypeCount), 0);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::GetSensorTypeNames), 1);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::GetStatisticalRowCount), 2);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::GetWriteRowCount), 3);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::Calculate), 4);
    EXPECT_EQ(SlotOf(&CVectorParamPlugin::Recalculate), 5);
    // A derived class's first own operation comes right after: the table holds six.
    EXPECT_EQ(SlotOf(&CProbe::Next), 6);
}

// A plug-in that gives what it likes: counts beyond reason, as many names as it said it has,
// texts filling their buffers without a terminator. It notes what it was given.
class CUnrulyPlugin final : public CVectorParamPlugin
{
public:
    // Each test sets these before the first call; the defaults lie within the accepted ranges.
    int sensorTypes = 2, statisticalRows = 1, writeRows = 1;
    // No valid count is -1, so a value left at -1 shows that no calculation took place.
    int givenStatistical = -1, givenWrite = -1, givenLength = -1, calls = 0;
    bool namesAsked = false;
    bool destroyed = false;

    int GetSensorTypeCount() override { return sensorTypes; }
    void GetSensorTypeNames(int, int length, char16_t** names) override
    {
        namesAsked = true;
        // Runs over its own count, not over one the caller confirms. With a count of INT_MAX it
        // would write far beyond any array, so the caller has to check the count before it asks
        // for names.
        for (int i = 0; i < sensorTypes; ++i)
            std::fill_n(names[i], length, u'S');
    }
    int GetStatisticalRowCount(const char16_t*) override { return statisticalRows; }
    int GetWriteRowCount(const char16_t*) override { return writeRows; }
    int Calculate(int, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int length,
                  int statisticalCount, sVectorParamRow* statistical, int writeCount, sVectorParamRow* write) override
    {
        ++calls;
        givenStatistical = statisticalCount;
        givenWrite = writeCount;
        givenLength = length;
        // Fills as many rows as the call says, whatever the count functions returned. The letters
        // x and y tell the two sets apart.
        for (int r = 0; r < statisticalCount; ++r)
            for (char16_t* field : statistical[r].field)
                std::fill_n(field, length, u'x');
        for (int r = 0; r < writeCount; ++r)
            for (char16_t* field : write[r].field)
                std::fill_n(field, length, u'y');
        return 0;
    }
    // Passes everything on to Calculate, so the notes afterwards describe the latest call of
    // either kind.
    int Recalculate(int language, const char16_t* d, const char16_t* s, const char16_t* b, const char16_t* f,
                    int length, int sc, sVectorParamRow* st, int wc, sVectorParamRow* w) override
    {
        return Calculate(language, d, s, b, f, length, sc, st, wc, w);
    }
};

// Destroys nothing: the test owns the plug-in and sees whether it was let go.
void MarkDestroyed(CVectorParamPlugin* p)
{
    // The cast holds because each plug-in paired with this function in these tests is a
    // CUnrulyPlugin.
    static_cast<CUnrulyPlugin*>(p)->destroyed = true;
}

TEST(VectorParamCalculator, ASensorTypeCountBeyondTheProgramsRefusesThePluginBeforeItsNames)
{
    struct sCase
    {
        int count;
        bool accepted;
    };
    // Both ends of the range are tested with their neighbours: 0 and VP_MAX_SENSOR_TYPES pass, -1
    // and one above the maximum do not.
    const sCase cases[] = {{-1, false}, {0, true}, {1, true}, {VP_MAX_SENSOR_TYPES, true},
                           {VP_MAX_SENSOR_TYPES + 1, false}, {INT_MAX, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.count);
        CUnrulyPlugin plugin;
        plugin.sensorTypes = c.count;
        // The plug-in is declared first and so outlives the calculator, which calls MarkDestroyed
        // on it at the latest when it goes itself. The path given here is the one the refusal must
        // quote.
        CVectorParamCalculator calculator(&plugin, MarkDestroyed, QStringLiteral("/opt/qv/libVectorParam.so"));
        const QStringList names = calculator.GetSensorTypeNames(1);
        if (c.accepted) {
            ASSERT_EQ(names.size(), c.count);
            if (c.count > 0) {
                // The plug-in filled the whole buffer with S, so the last character gives way to
                // the terminator.
                EXPECT_EQ(names.last(), QString(VP_TEXT_LENGTH - 1, u'S'));
            }
            EXPECT_TRUE(calculator.HasObject());
            EXPECT_EQ(calculator.GetRefusal(), "");
            // An accepted plug-in is finished here; what follows holds for refused counts only.
            continue;
        }
        EXPECT_FALSE(plugin.namesAsked);
        EXPECT_TRUE(names.isEmpty());
        // Let go at once and never called again, as a plug-in that did not load.
        EXPECT_TRUE(plugin.destroyed);
        EXPECT_FALSE(calculator.HasObject());
        // The counts for rows are valid in this plug-in, so only the earlier refusal can keep
        // Calculate from reaching it.
        CVectorRows statistical, write;
        calculator.Calculate({}, statistical, write);
        EXPECT_EQ(plugin.calls, 0);
        // The user learns which plug-in said what (in German, the tests' language).
        EXPECT_THAT(calculator.GetRefusal().toStdString(),
                    ::testing::AllOf(::testing::HasSubstr("/opt/qv/libVectorParam.so"),
                                     ::testing::HasSubstr(std::to_string(c.count) + " Sensortypen"),
                                     ::testing::HasSubstr("0 bis 256")));
    }
}

TEST(VectorParamCalculator, RowsAreAllocatedAsCountedAndTheCountTravelsWithTheCall)
{
    struct sCase
    {
        const char* why;
        int statistical, write;
        bool accepted;
        const char* refusal;
    };
    // The limits hold for each count by itself: in each refused case the other count is
    // acceptable. 1 << 30 is 1073741824, still a positive int, so only an upper limit catches it.
    const sCase cases[] = {
        {"counts as given", 3, 2, true, ""},
        {"none", 0, 0, true, ""},
        {"the most the program takes", VP_MAX_ROWS, 7, true, ""},
        {"a negative count", -5, 1, false, "-5 statistische Zeilen"},
        {"an absurd count", 7, 1 << 30, false, "1073741824 zu schreibende Zeilen"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        CUnrulyPlugin plugin;
        plugin.statisticalRows = c.statistical;
        plugin.writeRows = c.write;
        {
            // The inner block ends the calculator's life before the plug-in's, so that the check
            // after it can see the release.
            CVectorParamCalculator calculator(&plugin, MarkDestroyed, QStringLiteral("VectorParam"));
            // Both sets start with two rows. Ending at 0 after a refusal, or at the plug-in's
            // count otherwise, shows that Calculate replaced them.
            CVectorRows statistical(2), write(2);
            calculator.Calculate({}, statistical, write);
            EXPECT_EQ(calculator.HasObject(), c.accepted);
            EXPECT_THAT(calculator.GetRefusal().toStdString(), ::testing::HasSubstr(c.refusal));
            if (!c.accepted) {
                EXPECT_EQ(plugin.calls, 0);
                EXPECT_EQ(statistical.Count(), 0);
                EXPECT_EQ(write.Count(), 0);
                // The calculator is still alive here, so the refusal itself let the plug-in go and
                // not the destructor.
                EXPECT_TRUE(plugin.destroyed);
                continue;
            }
            // The plug-in is told the numbers of the rows the program made, and no other.
            EXPECT_EQ(plugin.givenStatistical, c.statistical);
            EXPECT_EQ(plugin.givenWrite, c.write);
            EXPECT_EQ(plugin.givenLength, VP_TEXT_LENGTH);
            ASSERT_EQ(statistical.Count(), c.statistical);
            ASSERT_EQ(write.Count(), c.write);
            // Every buffer was filled to its end: the program cuts it at its last character.
            if (c.write > 0) {
                EXPECT_EQ(write.Text(c.write - 1, VP_FIELD_COMMENT), QString(VP_TEXT_LENGTH - 1, u'y'));
            }
            // Rows built by the program (edited values) go back with their own numbers.
            CVectorRows edited(1);
            // One row goes in, though the plug-in's own count is 2, 0 or 7 in the accepted cases.
            // The number passed on must come from the rows and not from asking the plug-in again.
            calculator.Recalculate({}, statistical, edited);
            EXPECT_EQ(plugin.givenStatistical, c.statistical);
            EXPECT_EQ(plugin.givenWrite, 1);
            // An accepted plug-in stays until the calculator goes, even after several calls.
            EXPECT_FALSE(plugin.destroyed);
        }
        EXPECT_TRUE(plugin.destroyed);
    }
}

TEST(VectorParamCalculator, WithoutAnObjectNothingIsCalled)
{
    // The release function fails the test if it is called at all, which includes the calculator's
    // destructor at the end.
    CVectorParamCalculator calculator(nullptr, [](CVectorParamPlugin*) { FAIL() << "destroyed a missing object"; });
    EXPECT_FALSE(calculator.HasObject());
    EXPECT_TRUE(calculator.GetSensorTypeNames(0).isEmpty());
    // Rows that exist beforehand make it visible that Calculate empties both sets even without a
    // plug-in.
    CVectorRows statistical(3), write(2);
    calculator.Calculate({}, statistical, write);
    EXPECT_EQ(statistical.Count(), 0);
    EXPECT_EQ(write.Count(), 0);
    // Nothing is left to compare; the call just has to return without reaching for the missing
    // object.
    calculator.Recalculate({}, statistical, write);
}

TEST(VectorRows, TextsStopAtTheFirstZeroAndAreCutToFit)
{
    CVectorRows rows(2);
    EXPECT_EQ(rows.Text(0, VP_FIELD_NAME), "");
    // The text is longer than a buffer, so SetText has to cut it and keep the last place for the
    // terminator.
    rows.SetText(1, VP_FIELD_COMMENT, QString(100, u'k'));
    EXPECT_EQ(rows.Text(1, VP_FIELD_COMMENT), QString(VP_TEXT_LENGTH - 1, u'k'));
    rows.SetText(0, VP_FIELD_UNIT, u"mm");
    EXPECT_EQ(rows.Text(0, VP_FIELD_UNIT), "mm");
    // Outside the rows: nothing, and nothing written.
    rows.SetText(2, 0, u"x");
    EXPECT_EQ(rows.Text(2, 0), "");
    EXPECT_EQ(rows.Text(0, VP_FIELD_COUNT), "");
    // A buffer without a terminator reads to its end only.
    std::fill_n(rows.Data()[0].field[VP_FIELD_NAME], VP_TEXT_LENGTH, u'n');
    EXPECT_EQ(rows.Text(0, VP_FIELD_NAME), QString(VP_TEXT_LENGTH, u'n'));
    // Puts a zero in the last place of a full buffer, which costs the text its last character.
    rows.Terminate();
    EXPECT_EQ(rows.Text(0, VP_FIELD_NAME), QString(VP_TEXT_LENGTH - 1, u'n'));
}

TEST(VectorRows, FlagModifiedRows)
{
    struct sCase
    {
        const char* why;
        const char16_t* calculatedValue;
        const char16_t* calculatedStatus;
        const char16_t* calculatedComment;
        const char16_t* editedValue;
        const char16_t* editedStatus;
        const char16_t* editedComment;
        bool differs;
        const char16_t* status;
        const char16_t* comment;
    };
    // The comment "Modifizierter Wert" marks a warning set by this function. Once the value is
    // back, such a row gets the calculated status and comment again, here "OK" and "a". A warning
    // with another comment, "Toleranz", came from elsewhere and stays.
    const sCase cases[] = {
        {"an edited value warns", u"300.05", u"OK", u"", u"300.10", u"OK", u"", true, u"WARNING", u"Modifizierter Wert"},
        {"the plug-in's comment stays", u"300.05", u"OK", u"", u"301.00", u"FEHLER", u"außerhalb der Grenzen", true,
         u"WARNING", u"außerhalb der Grenzen"},
        {"back to the calculated value", u"300.05", u"OK", u"a", u"300.05", u"WARNING", u"Modifizierter Wert", false,
         u"OK", u"a"},
        {"an unchanged row stays as it is", u"300.05", u"OK", u"", u"300.05", u"WARNING", u"Toleranz", false,
         u"WARNING", u"Toleranz"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        CVectorRows calculated(1), edited(1);
        calculated.SetText(0, VP_FIELD_VALUE, c.calculatedValue);
        calculated.SetText(0, VP_FIELD_STATUS, c.calculatedStatus);
        calculated.SetText(0, VP_FIELD_COMMENT, c.calculatedComment);
        edited.SetText(0, VP_FIELD_VALUE, c.editedValue);
        edited.SetText(0, VP_FIELD_STATUS, c.editedStatus);
        edited.SetText(0, VP_FIELD_COMMENT, c.editedComment);
        // The result says whether a value differs; the flags themselves are written into the
        // edited rows.
        EXPECT_EQ(FlagModifiedRows(calculated, edited), c.differs);
        EXPECT_EQ(edited.Text(0, VP_FIELD_STATUS), QString::fromUtf16(c.status));
        EXPECT_EQ(edited.Text(0, VP_FIELD_COMMENT), QString::fromUtf16(c.comment));
    }
    // One row of several differs: true.
    CVectorRows calculated(3), edited(3);
    // Only the last row differs, so the comparison may not end at the first equal one.
    edited.SetText(2, VP_FIELD_VALUE, u"1");
    EXPECT_TRUE(FlagModifiedRows(calculated, edited));
    // Row 0 is empty on both sides, counts as equal and gets no flag from the change in row 2.
    EXPECT_EQ(edited.Text(0, VP_FIELD_STATUS), "");
}

class TestPluginLibrary : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a loaded
    // library.
    void SetUp() override { ASSERT_TRUE(m_library.Load(QV_TEST_VECTORPARAM_PLUGIN)); }

    static QString Sample(const char* name) { return QStringLiteral(QV_VECTORPARAM_SAMPLES "/") + name; }

    // Belongs to the fixture and so outlives the calculators in the test bodies. The plug-in's
    // code must still be loaded when its object is released.
    CVectorParamLibrary m_library;
};

TEST_F(TestPluginLibrary, GivesItsRevisionAndSensorTypesInEveryLanguage)
{
    EXPECT_TRUE(m_library.IsLoaded());
    EXPECT_EQ(m_library.GetRevision(), "QV-test-1");
    CVectorParamCalculator calculator(m_library);
    ASSERT_TRUE(calculator.HasObject());
    const QStringList german = calculator.GetSensorTypeNames(0);
    EXPECT_EQ(german, QStringList({"QV-S Standard", "QV-E Erweitert", "QV-K Kompakt"}));
    for (int language = 1; language < 5; ++language) {
        const QStringList names = calculator.GetSensorTypeNames(language);
        // The number of names must not depend on the language, while at least one text has to
        // differ from the German list.
        EXPECT_EQ(names.size(), german.size()) << language;
        EXPECT_NE(names, german) << language;
    }
}

TEST_F(TestPluginLibrary, CalculatesEveryStatusKindAndFollowsEditedValues)
{
    CVectorParamCalculator calculator(m_library);
    sVectorParamInputs inputs{0, "12345678", "QV-S Standard", "4712", Sample("B2024/Body_4712.txt")};
    CVectorRows statistical, write;
    calculator.Calculate(inputs, statistical, write);
    // Fixed row numbers up to 8 are read below, so a wrong count ends the test here.
    ASSERT_EQ(statistical.Count(), 9);
    ASSERT_EQ(write.Count(), 14);
    QStringList statuses;
    for (int row = 0; row < statistical.Count(); ++row)
        statuses << statistical.Text(row, VP_FIELD_STATUS);
    // The first two rows carry no status, and the other seven cover all three kinds.
    EXPECT_EQ(statuses, QStringList({"", "", "OK", "FEHLER", "WARNING", "OK", "OK", "OK", "OK"}));
    EXPECT_EQ(statistical.Text(3, VP_FIELD_NAME), "Pfadlänge Pfad 2");
    EXPECT_EQ(statistical.Text(3, VP_FIELD_DIFFERENCE), "0.55");
    QStringList macros;
    for (int row = 0; row < write.Count(); ++row)
        macros << write.Text(row, VP_FIELD_NAME);
    EXPECT_EQ(macros, QStringList({"PfadLaenge0", "PfadLaenge1", "PfadLaenge2", "PfadLaenge3", "PfadLaenge4",
                                   "PfadLaenge5", "W0", "W1", "W2", "W3", "W4", "W5", "Nennweite", "VektorKorrektur"}));
    EXPECT_EQ(write.Text(0, VP_FIELD_UNIT), "mm");
    EXPECT_EQ(write.Text(7, VP_FIELD_VALUE), "0.3618");
    EXPECT_EQ(statistical.Text(8, VP_FIELD_VALUE), "300.17");

    // The write rows' first path length goes up by 6 mm: the mean follows.
    CVectorRows editedStatistical(statistical.Count()), editedWrite(write.Count());
    for (int row = 0; row < statistical.Count(); ++row)
        editedStatistical.SetText(row, VP_FIELD_VALUE, statistical.Text(row, VP_FIELD_VALUE));
    for (int row = 0; row < write.Count(); ++row)
        editedWrite.SetText(row, VP_FIELD_VALUE, write.Text(row, VP_FIELD_VALUE));
    editedWrite.SetText(0, VP_FIELD_VALUE, u"306.05");
    calculator.Recalculate(inputs, editedStatistical, editedWrite);
    // The mean runs over six path lengths, so 6 mm more on one of them raises it by 6 / 6 = 1 mm,
    // from 300.17 to 301.17.
    EXPECT_EQ(editedStatistical.Text(8, VP_FIELD_VALUE), "301.17");
    // The edited value itself must survive the recalculation; only what depends on it is renewed.
    EXPECT_EQ(editedWrite.Text(0, VP_FIELD_VALUE), "306.05");
    EXPECT_EQ(editedWrite.Text(0, VP_FIELD_STATUS), "FEHLER");
    EXPECT_EQ(editedWrite.Text(1, VP_FIELD_NAME), "PfadLaenge1");
}

TEST_F(TestPluginLibrary, AFileThatIsNoBodyDataGivesNoRows)
{
    QTemporaryDir dir;
    // The name looks like a body data file, so the content alone decides the outcome.
    const QString path = QDir(dir.path()).filePath("Body_1.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not body data\n");
    // Closing writes out the text before the plug-in opens the file by its path.
    file.close();
    CVectorParamCalculator calculator(m_library);
    CVectorRows statistical, write;
    calculator.Calculate({0, "1", "QV-S Standard", "1", path}, statistical, write);
    EXPECT_EQ(statistical.Count(), 0);
    EXPECT_EQ(write.Count(), 0);
}

TEST(VectorParamLibrary, ALibraryWithoutTheExportsMakesNoObject)
{
    CVectorParamLibrary library;
    EXPECT_FALSE(library.Load(QStringLiteral("/nonexistent/VectorParam")));
    EXPECT_FALSE(library.IsLoaded());
    // Any shared library without the plug-in's exports.
    ASSERT_TRUE(library.Load(QStringLiteral("libz.so.1")));
    EXPECT_FALSE(library.CanCreate());
    // Loading succeeds without the exports; their absence shows in CanCreate and in an empty
    // revision.
    EXPECT_EQ(library.GetRevision(), "");
    CVectorParamCalculator calculator(library);
    EXPECT_FALSE(calculator.HasObject());
    EXPECT_TRUE(calculator.GetSensorTypeNames(0).isEmpty());
    // The calculator is still alive at this point, but it holds no object whose release would need
    // the library's code.
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
}

} // namespace
