// Every page of the inspection wizard in each of the five languages on a laptop's screen
// (1366 x 768): no horizontal scroll bar, every button inside the window with its whole
// text, no label cut; and the gas page grows with the ambient-pressure row of a gauge unit.
#include "WizardTestSupport.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "gui/inspection/DlgInspectionWizardAgaInput.h"
#include "gui/inspection/DlgInspectionWizardAgaSettings.h"
#include "gui/inspection/DlgInspectionWizardFiles.h"
#include "gui/inspection/DlgInspectionWizardLimits.h"
#include "gui/inspection/DlgInspectionWizardPresetName.h"
#include "gui/inspection/DlgInspectionWizardReadEnd.h"
#include "gui/inspection/DlgInspectionWizardTransmitterCalibration.h"
#include "gui/inspection/GridGas.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "support/TestLanguages.h"
#include "support/WindowLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <map>

namespace {

class WizardLayoutTest : public WizardTest, public ::testing::WithParamInterface<sTestLanguage>
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        FillHistory(5, [](int slot, int age) { return slot == SLOT_CM ? 400.0 : PlainSample(slot, age); });
        SelectTestLanguage(GetParam().index);
        m_settings->pdf_file = Path("reports/Nordanlage USM 1 Prüfprotokoll.pdf");
        m_settings->pt_source = PT_SOURCE_TYPED;
    }

    void TearDown() override
    {
        SelectTestLanguage(LANG_DE);
        WizardTest::TearDown();
    }
};

using PageMaker = std::function<std::unique_ptr<QDialog>(CInspectionSettings&)>;

template <typename Page> PageMaker Make()
{
    return [](CInspectionSettings& settings) { return std::make_unique<Page>(nullptr, settings); };
}

TEST_P(WizardLayoutTest, EveryPageFitsALaptopScreen)
{
    const struct
    {
        const char* name;
        std::function<void(CInspectionSettings&)> prepare;
        PageMaker make;
    } pages[] = {
        {"start, the meter's speed of sound", [](auto& s) { s.aga10_sos_source = SOS_SOURCE_METER; },
         Make<CDlgInspectionWizardFiles>()},
        {"start, calculated", [](auto& s) { s.aga10_sos_source = SOS_SOURCE_PROGRAM; }, Make<CDlgInspectionWizardFiles>()},
        {"gas input", [](auto& s) { s.pressure_unit = PRESSURE_UNIT_BARA; }, Make<CDlgInspectionWizardAgaInput>()},
        {"gas input, gauge pressure", [](auto& s) { s.pressure_unit = PRESSURE_UNIT_PSIG; },
         Make<CDlgInspectionWizardAgaInput>()},
        {"gas input, existing log", [](auto& s) { s.log_mode = LOG_MODE_EXISTING; }, Make<CDlgInspectionWizardAgaInput>()},
        {"gas settings, custom split", [](auto& s) { s.c6_split = GAS_SPLIT_CUSTOM; },
         Make<CDlgInspectionWizardAgaSettings>()},
        {"preset name", {}, [](CInspectionSettings&) {
             return std::make_unique<CDlgInspectionWizardPresetName>(nullptr, QStringLiteral("Nordsee"));
         }},
        {"limits", {}, Make<CDlgInspectionWizardLimits>()},
        {"transmitter calibration", {}, Make<CDlgInspectionWizardTransmitterCalibration>()},
        {"read end, live", [](auto& s) { s.org_data = LOG_ORIGIN_LIVE; s.log_duration = 3600; },
         Make<CDlgInspectionWizardReadEnd>()},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        CInspectionSettings settings(*m_settings);
        if (page.prepare)
            page.prepare(settings);
        const std::unique_ptr<QDialog> dialog = page.make(settings);
        dialog->show();
        // What the page's first second shows: the meter's values and units.
        if (auto* gas = qobject_cast<CDlgInspectionWizardAgaInput*>(dialog.get()))
            gas->OnTimer();
        if (auto* start = qobject_cast<CDlgInspectionWizardFiles*>(dialog.get()))
            start->OnTimer();
        const QStringList faults = LayoutFaults(*dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // The gas grid's heads fit their columns.
        if (auto* gas = qobject_cast<CDlgInspectionWizardAgaInput*>(dialog.get())) {
            CGridGas* grid = gas->Grid();
            const QFontMetrics heading(grid->GetDefaultCell(true).font);
            for (int column = 0; column < grid->GetColumnCount(); ++column) {
                const QString head = grid->GetItemText(1, column);
                EXPECT_LE(heading.horizontalAdvance(head) + 2 * sGridDefaultCell::kDefaultMargin,
                          grid->GetColumnWidth(column))
                    << head.toStdString();
            }
        }
        dialog->hide();
    }
}

// A gauge unit chosen on the settings page adds the ambient-pressure row: the page grows,
// so that Back and the main button stay in sight.
TEST_P(WizardLayoutTest, TheGasPageGrowsWithTheAmbientPressureRow)
{
    m_settings->pressure_unit = PRESSURE_UNIT_BARA;
    CDlgInspectionWizardAgaInput page(nullptr, *m_settings);
    page.show();
    page.OnTimer();
    ASSERT_TRUE(LayoutFaults(page).isEmpty()) << LayoutFaults(page).join(u'\n').toStdString();
    CModalScript script([](QDialog& dialog) {
        auto* settings = qobject_cast<CDlgInspectionWizardAgaSettings*>(&dialog);
        if (!settings)
            return int(QDialog::Rejected);
        settings->PressureUnit()->setCurrentIndex(PRESSURE_UNIT_BARG);
        settings->OnOK();
        return settings->result();
    });
    page.OnSettings();
    EXPECT_TRUE(FindCtrl(&page, CDlgInspectionWizardAgaInput::IDC_AMBIENT)->isVisibleTo(&page));
    const QStringList faults = LayoutFaults(page);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The settings pages that the wizard opens over its pages close with the words every dialog
// of the program uses.
TEST_P(WizardLayoutTest, TheSettingsPagesCloseWithTheProgramsOkAndCancel)
{
    static const std::map<std::string, std::pair<QString, QString>> WORDS = {
        {"de", {"OK", "Abbrechen"}}, {"en", {"OK", "Cancel"}},     {"es", {"Aceptar", "Cancelar"}},
        {"pl", {"OK", "Anuluj"}},    {"ru", {"OK", "Отмена"}}};
    const auto& [ok, cancel] = WORDS.at(GetParam().code);
    const PageMaker pages[] = {Make<CDlgInspectionWizardAgaSettings>(), Make<CDlgInspectionWizardLimits>(),
                               Make<CDlgInspectionWizardTransmitterCalibration>(), [](CInspectionSettings&) {
                                   return std::make_unique<CDlgInspectionWizardPresetName>(nullptr, QStringLiteral("Nordsee"));
                               }};
    for (const PageMaker& make : pages) {
        CInspectionSettings settings(*m_settings);
        const std::unique_ptr<QDialog> page = make(settings);
        SCOPED_TRACE(page->metaObject()->className());
        EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(page.get(), WIZARD_IDOK))->text().toStdString(), ok.toStdString());
        EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(page.get(), WIZARD_IDCANCEL))->text().toStdString(),
                  cancel.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardLayoutTest, ::testing::ValuesIn(TEST_LANGUAGES),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
