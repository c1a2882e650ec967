// The gas pages: the gas grid's cells by split mode and how entries read, the preset
// buttons, saving, renaming and deleting presets with the site file, and the gas settings
// page with its units and shares.
#include "WizardTestSupport.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "gui/inspection/DlgInspectionWizardAgaInput.h"
#include "gui/inspection/DlgInspectionWizardAgaSettings.h"
#include "gui/inspection/DlgInspectionWizardPresetName.h"
#include "gui/inspection/GridGas.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/style/Palette.h"
#include "support/ToolRun.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace {

using Page = CDlgInspectionWizardAgaInput;

// Types a value into a cell of the entered column as an edit would leave it.
void Enter(CGridGas& grid, int component, const QString& text)
{
    CGridModel* model = grid.Model();
    // ASSERT_TRUE returns from this helper alone, so a refused edit is reported as a failure while
    // the calling test runs on. A fatal assertion compiles only in a function returning void, so
    // this one can't hand back a value.
    ASSERT_TRUE(model->setData(model->BodyIndex(CGridGas::RowOf(component), CGridGas::COLUMN_ENTERED), text, Qt::EditRole));
}

// Gives the text of the cell, rounded to three decimals with a comma, not the stored number: a
// share of 0.47466 reads "0,475". Use Entered() where the exact value matters.
QString Shown(const CGridGas& grid, int component, int column = CGridGas::COLUMN_ENTERED)
{
    return grid.GetItemText(CGridGas::RowOf(component), column);
}

class GasPagesTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The measured speed of sound is held at exactly 400 so that the calculation test can
        // expect "400,00" and work out the deviation from a known number; the other slots keep
        // their plain samples.
        FillHistory(5, [](int slot, int age) { return slot == SLOT_CM ? 400.0 : PlainSample(slot, age); });
    }

    // The save, delete and rename buttons' states, in that order after save as new.
    static std::vector<bool> Buttons(const Page& page)
    {
        std::vector<bool> states;
        // isEnabled() is usable on a page that was never shown, so the tests can read the states
        // without opening a window.
        for (int id : {Page::IDC_SAVE_NEW, Page::IDC_SAVE, Page::IDC_DELETE, Page::IDC_RENAME})
            states.push_back(page.Button(id)->isEnabled());
        return states;
    }

    // The presets' names of the site file, read back with xmllint.
    QString SitePresetNames() const
    {
        // An independent program reads the file, so a mistake shared by the program's own writer
        // and reader would still show. xmllint must be installed where the tests run.
        const sRunResult run =
            RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("//aga10presets/preset/@name"), SiteFile()});
        // simplified() turns line breaks and runs of blanks into single spaces, so the expected
        // strings don't depend on how xmllint separates the attributes.
        return run.Text().simplified();
    }

    // Puts the presets straight into the shared list. The tests call it before they build a page,
    // whose preset box is expected to hold them from the start.
    void AddUserPresets(const QStringList& names)
    {
        for (const QString& name : names) {
            sAgaPreset preset;
            preset.user = true;
            preset.name = name;
            preset.composition[GAS_C1] = 100;
            AgaPresets().Append(preset);
        }
    }
};

TEST_F(GasPagesTest, TheSplitModeDecidesWhichCellsCanBeTyped)
{
    // No split, a fixed split and the custom split; the grid is built anew each time, after the
    // mode is set.
    for (int mode : {GAS_SPLIT_NONE, 1, GAS_SPLIT_CUSTOM}) {
        m_settings->c6_split = mode;
        CGridGas grid(nullptr, *m_settings);
        grid.SetComposition(&m_settings->gu);
        EXPECT_EQ(grid.GetRowCount(), 26);
        EXPECT_EQ(grid.GetColumnCount(), 4);
        for (int component = 0; component < GAS_COMPONENTS; ++component) {
            // C6+ and the single components C6 to C10 exclude each other: without a split the five
            // are typed and C6+ is locked, with a split C6+ is typed and the five are locked. The
            // remaining components can be typed in every mode.
            const bool typed = component == GAS_C6PLUS ? mode != GAS_SPLIT_NONE
                               : component >= GAS_C6 && component <= GAS_C10 ? mode == GAS_SPLIT_NONE
                                                                               : true;
            const int row = CGridGas::RowOf(component);
            EXPECT_EQ(!(grid.GetItemState(row, CGridGas::COLUMN_ENTERED) & GVIS_READONLY), typed) << mode << " " << component;
            EXPECT_EQ(grid.GetItemBkColour(row, CGridGas::COLUMN_ENTERED), typed ? CLR_WHITE : CLR_READONLY);
            EXPECT_TRUE(grid.GetItemState(row, CGridGas::COLUMN_NORMALIZED) & GVIS_READONLY);
        }
        EXPECT_TRUE(grid.GetItemState(CGridGas::TOTAL_ROW, CGridGas::COLUMN_ENTERED) & GVIS_READONLY);
        EXPECT_EQ(grid.GetItemText(CGridGas::TOTAL_ROW, 0), "Total");
        // The comma is the decimal separator: this is one hundred with three decimals.
        EXPECT_EQ(grid.GetItemText(CGridGas::TOTAL_ROW, CGridGas::COLUMN_NORMALIZED), "100,000");
    }
}

TEST_F(GasPagesTest, ACPlusEntrySplitsByTheChosenShares)
{
    m_settings->c6_split = 1;
    CGridGas grid(nullptr, *m_settings);
    grid.SetComposition(&m_settings->gu);
    Enter(grid, GAS_C6PLUS, QStringLiteral("1"));
    // An entry of 1 is shared out as 0,475 + 0,335 + 0,190 = 1,000; this split leaves nothing for
    // C9 and C10.
    EXPECT_EQ(Shown(grid, GAS_C6), "0,475");
    EXPECT_EQ(Shown(grid, GAS_C7), "0,335");
    EXPECT_EQ(Shown(grid, GAS_C8), "0,190");
    EXPECT_EQ(Shown(grid, GAS_C9), "0,000");
    EXPECT_EQ(Shown(grid, GAS_C10), "0,000");
    EXPECT_EQ(Shown(grid, GAS_C6PLUS), "1,000");
    // The tolerance is far finer than the three decimals shown, which proves that the grid keeps
    // the unrounded share and rounds for display alone.
    EXPECT_NEAR(grid.Entered()[GAS_C6], 0.47466, 1e-12);
}

TEST_F(GasPagesTest, EntriesReadWithEitherSeparatorNegativeOnesAreZero)
{
    // Pro rata scales the entries to a sum of 100: 1.5 and 1.5 with a CO2 of zero give 1.5 / 3 *
    // 100 = 50 each. A negative CO2 let through would change both the total and these shares.
    m_settings->normalization_method = GAS_NORMALIZE_PRO_RATA;
    CGridGas grid(nullptr, *m_settings);
    sGasComposition none;
    grid.SetComposition(&none);
    int edits = 0;
    QObject::connect(&grid, &CGridGas::compositionEdited, [&] { ++edits; });
    Enter(grid, GAS_C1, QStringLiteral("1,5"));
    Enter(grid, GAS_C2, QStringLiteral("1.5"));
    Enter(grid, GAS_CO2, QStringLiteral("-2"));
    EXPECT_EQ(grid.Entered()[GAS_C1], 1.5);
    EXPECT_EQ(grid.Entered()[GAS_C2], 1.5);
    EXPECT_EQ(grid.Entered()[GAS_CO2], 0.0);
    EXPECT_EQ(Shown(grid, GAS_CO2), "0,000");
    EXPECT_EQ(Shown(grid, GAS_C1, CGridGas::COLUMN_NORMALIZED), "50,000");
    EXPECT_EQ(grid.GetItemText(CGridGas::TOTAL_ROW, CGridGas::COLUMN_ENTERED), "3,000");
    // The negative entry counts as an edit too, although it leaves the cell at zero.
    EXPECT_EQ(edits, 3);
}

TEST_F(GasPagesTest, PresetButtonsFollowTheChoiceAndEdits)
{
    AddUserPresets({QStringLiteral("Nord")});
    Page page(nullptr, *m_settings);
    QComboBox* presets = page.Presets();
    // Box entry 0 stands for no preset, 1 to 6 are the built-in ones, and the user's own begin at
    // 7.
    ASSERT_EQ(presets->count(), 1 + 6 + 1);
    EXPECT_EQ(presets->itemText(3), "Amarillo");
    EXPECT_EQ(Buttons(page), (std::vector<bool>{true, false, false, false}));
    presets->setCurrentIndex(3);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // calls the handler itself after moving the index.
    page.OnPresetChosen(3);
    EXPECT_EQ(Shown(*page.Grid(), GAS_C1), "90,672");
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, false, false, false}));
    Enter(*page.Grid(), GAS_C2, QStringLiteral("5"));
    // Editing a built-in preset's gas enables none of the four buttons, unlike the edit of a
    // user's preset below.
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, false, false, false}));
    presets->setCurrentIndex(7);
    page.OnPresetChosen(7);
    // An unchanged user preset can be deleted or renamed; the two save buttons wait for an edit.
    EXPECT_EQ(Buttons(page), (std::vector<bool>{false, false, true, true}));
    Enter(*page.Grid(), GAS_C2, QStringLiteral("5"));
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(Buttons(page), (std::vector<bool>{true, true, true, true}));
}

TEST_F(GasPagesTest, SavingAsNewStoresTheNormalisedGasInTheSiteFile)
{
    Page page(nullptr, *m_settings);
    sGasComposition halves;
    halves[GAS_C1] = 1;
    halves[GAS_C2] = 1;
    page.Grid()->SetComposition(&halves);
    // The script must exist before the click: the click opens a modal dialog and does not return
    // until the script has answered it.
    CModalScript names([](QDialog& dialog) {
        auto& name = dynamic_cast<CDlgInspectionWizardPresetName&>(dialog);
        EXPECT_EQ(name.windowTitle(), "AGA10 Messwerte: neuer Preset");
        name.OnOK(); // an empty name keeps the page open
        EXPECT_NE(name.result(), QDialog::Accepted);
        name.NameEdit()->setText(QStringLiteral("Halb und halb"));
        name.OnOK();
        return name.result();
    });
    page.Button(Page::IDC_SAVE_NEW)->click();
    const sAgaPreset& saved = AgaPresets().at(AgaPresets().size() - 1);
    EXPECT_TRUE(saved.user);
    EXPECT_EQ(saved.name, "Halb und halb");
    // The grid was given 1 and 1; the preset holds the normalised 50 and 50.
    EXPECT_EQ(saved.composition[GAS_C1], 50.0);
    EXPECT_EQ(saved.composition[GAS_C2], 50.0);
    EXPECT_EQ(page.Presets()->currentText(), "Halb und halb");
    // The built-in presets are in the list but not in the site file, so the new name stands alone.
    EXPECT_EQ(SitePresetNames(), "name=\"Halb und halb\"");
}

TEST_F(GasPagesTest, RenamingKeepsThePresetsPlaceAndRewritesTheSiteFile)
{
    AddUserPresets({QStringLiteral("Nord"), QStringLiteral("Mitte"), QStringLiteral("Süd")});
    Page page(nullptr, *m_settings);
    // Position 8 in the box: the entry for no preset, six built-in ones, then Nord at 7 and Mitte
    // at 8.
    const int mitte = 1 + 6 + 1;
    page.Presets()->setCurrentIndex(mitte);
    page.OnPresetChosen(mitte);
    CModalScript names([](QDialog& dialog) {
        auto& name = dynamic_cast<CDlgInspectionWizardPresetName&>(dialog);
        EXPECT_EQ(name.NameEdit()->text(), "Mitte");
        name.NameEdit()->setText(QStringLiteral("Zentrum"));
        name.OnOK();
        return name.result();
    });
    page.Button(Page::IDC_RENAME)->click();
    EXPECT_EQ(page.Presets()->currentIndex(), mitte);
    EXPECT_EQ(page.Presets()->itemText(mitte), "Zentrum");
    EXPECT_EQ(page.Presets()->count(), 1 + 6 + 3);
    // The list has no entry for "no preset", so its index is one less than the box's: 8 there is 7
    // here.
    EXPECT_EQ(AgaPresets().at(7).name, "Zentrum");
    EXPECT_EQ(SitePresetNames(), "name=\"Nord\" name=\"Zentrum\" name=\"Süd\"");

    // Deleting asks first; No keeps the preset, Yes removes it from the list and the file.
    m_boxes.answers = {IDNO, IDYES};
    // The prepared answers are used in order: this click gets No and leaves 6 + 3 = 9 presets, the
    // next gets Yes and leaves 8.
    page.Button(Page::IDC_DELETE)->click();
    EXPECT_EQ(m_boxes.texts.value(0), "Soll der Preset Zentrum wirklich gelöscht werden?");
    EXPECT_EQ(AgaPresets().size(), 9u);
    page.Button(Page::IDC_DELETE)->click();
    EXPECT_EQ(AgaPresets().size(), 8u);
    EXPECT_EQ(page.Presets()->currentIndex(), 0);
    EXPECT_EQ(page.Presets()->count(), 1 + 6 + 2);
    EXPECT_EQ(SitePresetNames(), "name=\"Nord\" name=\"Süd\"");
}

TEST_F(GasPagesTest, ABadNumberKeepsThePageWithItsMessage)
{
    Page page(nullptr, *m_settings);
    auto* pressure = qobject_cast<CSparkColorEdit*>(FindCtrl(&page, Page::IDC_PRESSURE));
    pressure->setText(QStringLiteral("vierzig"));
    // A number that can't be read brings one message and leaves the page without the continue
    // result; the corrected entry then passes on the same page.
    page.OnContinue();
    EXPECT_EQ(m_boxes.texts, QStringList{QStringLiteral("ungültiger Wert")});
    EXPECT_NE(page.result(), PAGE_CONTINUE);
    pressure->setText(QStringLiteral("41,5"));
    page.OnContinue();
    EXPECT_EQ(page.result(), PAGE_CONTINUE);
    EXPECT_EQ(m_settings->pressure, 41.5);
}

TEST_F(GasPagesTest, TheCalculationComparesWithTheMeterEverySecond)
{
    Page page(nullptr, *m_settings);
    // The tick is called by hand, so the test need not wait for a real second.
    page.OnTimer();
    ASSERT_EQ(page.LastCalculation().result, ESosResult::Ok);
    const double c = page.LastCalculation().speedOfSound;
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_CALC), Sprintf(u"%.3f", c));
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_MEASURED), "400,00");
    // The deviation is relative to the measured value: a calculated 404 against 400 would read
    // "1,00".
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_DEVIATION), Sprintf(u"%.2f", (c - 400.0) * 100 / 400.0));
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_CALC_UNIT), "m/s");
    // An existing log: nothing to compare.
    m_settings->log_mode = LOG_MODE_EXISTING;
    Page existing(nullptr, *m_settings);
    existing.OnTimer();
    EXPECT_EQ(GetCtrlText(&existing, Page::IDC_CALC), "");
    // isHidden() tells whether the label itself was hidden. isVisible() would be false here in any
    // case, because the page is never shown.
    EXPECT_TRUE(FindCtrl(&existing, Page::IDC_CALC_LABEL)->isHidden());
    EXPECT_EQ(GetCtrlText(&existing, Page::IDC_CONTINUE), "Prüfprotokoll erzeugen!");
}

TEST_F(GasPagesTest, AStoredKelvinIsShownAndKept)
{
    m_settings->temperature_unit = TEMPERATURE_UNIT_K;
    m_settings->pressure_unit = PRESSURE_UNIT_PSIG;
    CDlgInspectionWizardAgaSettings page(nullptr, *m_settings);
    EXPECT_EQ(page.TemperatureUnit()->currentText(), "K");
    EXPECT_EQ(page.TemperatureUnit()->count(), 4);
    EXPECT_EQ(page.PressureUnit()->currentText(), "psig");
    // Confirming without touching anything must write back the units that were stored.
    page.OnOK();
    EXPECT_EQ(page.result(), QDialog::Accepted);
    EXPECT_EQ(m_settings->temperature_unit, TEMPERATURE_UNIT_K);
    EXPECT_EQ(m_settings->pressure_unit, PRESSURE_UNIT_PSIG);
}

TEST_F(GasPagesTest, TypingACustomShareChoosesItsModeAndTheRestGoesToC8)
{
    // Starts from a fixed split, so that the change to the custom mode can only come from the
    // typing below.
    m_settings->c6_split = 1;
    CDlgInspectionWizardAgaSettings page(nullptr, *m_settings);
    EXPECT_TRUE(page.SplitRadio(1)->isChecked());
    page.FromMeterRadio()->click();
    EXPECT_FALSE(page.PressureUnit()->isEnabled());
    page.CustomC6()->selectAll();
    // Key events go in character by character as from a user; the selection made before lets them
    // replace the old text.
    QTest::keyClicks(page.CustomC6(), QStringLiteral("0,4"));
    EXPECT_TRUE(page.SplitRadio(GAS_SPLIT_CUSTOM)->isChecked());
    // C8 is what the other two leave of 1: with 0.4 for C6, 0,350 means that 0.25 stands for C7.
    EXPECT_EQ(page.CustomC8Text(), "0,350");
    page.CustomC7()->selectAll();
    QTest::keyClicks(page.CustomC7(), QStringLiteral("x"));
    // With an unreadable C7 there is no rest to work out, so C8 goes blank instead of keeping the
    // old figure.
    EXPECT_EQ(page.CustomC8Text(), "");
    page.OnOK();
    EXPECT_EQ(m_boxes.texts, QStringList{QStringLiteral("unabhängige Messwerte ungültig")});
    EXPECT_NE(page.result(), QDialog::Accepted);
    page.CustomC7()->setText(QStringLiteral("0,5"));
    page.OnOK();
    EXPECT_EQ(page.result(), QDialog::Accepted);
    EXPECT_EQ(m_settings->c6_split, GAS_SPLIT_CUSTOM);
    // Exact comparison holds because the typed decimal and the literal both convert to the nearest
    // double; a computed share would need a tolerance.
    EXPECT_EQ(m_settings->c6_split_c6, 0.4);
    EXPECT_EQ(m_settings->c6_split_c7, 0.5);
    EXPECT_EQ(m_settings->pt_source, PT_SOURCE_METER);
}

} // namespace
