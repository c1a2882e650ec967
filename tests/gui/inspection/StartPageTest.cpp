// The start page: the continue caption, the check of a log from the cache, the sources a
// meter offers, the deviation of a typed speed of sound, and the limits and calibration
// pages it opens.
#include "WizardTestSupport.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/util/ErrorText.h"
#include "gui/inspection/DlgInspectionWizardFiles.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkColorEdit.h"

#include <QFile>
#include <cerrno>
#include <QRadioButton>
#include <QWidget>

namespace {

using Page = CDlgInspectionWizardFiles;

class StartPageTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        m_settings->pdf_file = Path("reports/M1.pdf");
    }
};

TEST_F(StartPageTest, TheContinueCaptionFollowsSourceAndLogMode)
{
    Page page(nullptr, *m_settings);
    const struct
    {
        int source, log;
        const char* caption;
    } cases[] = {
        {Page::IDC_SOS_AGA10, Page::IDC_LOG_NEW, "AGA10 Messwerte..."},
        {Page::IDC_SOS_MANUAL, Page::IDC_LOG_NEW, "Prüfung durchführen!"},
        {Page::IDC_SOS_METER, Page::IDC_LOG_NEW, "Prüfung durchführen!"},
        {Page::IDC_SOS_MANUAL, Page::IDC_LOG_EXISTING, "Prüfprotokoll erzeugen!"},
        {Page::IDC_SOS_AGA10, Page::IDC_LOG_EXISTING, "AGA10 Messwerte..."},
    };
    for (const auto& c : cases) {
        page.Radio(c.source)->click();
        page.Radio(c.log)->click();
        EXPECT_EQ(GetCtrlText(&page, Page::IDC_CONTINUE), QString::fromUtf8(c.caption));
        // What can be typed follows the choices too.
        const bool newLog = c.log == Page::IDC_LOG_NEW;
        EXPECT_EQ(page.Edit(Page::IDC_DURATION)->isEnabled(), newLog);
        EXPECT_EQ(page.Edit(Page::IDC_EXISTING_FILE)->isEnabled(), !newLog);
        EXPECT_EQ(page.Edit(Page::IDC_MANUAL_VALUE)->isEnabled(), c.source == Page::IDC_SOS_MANUAL);
        EXPECT_EQ(page.ShowInputCheck()->isEnabled(), c.source != Page::IDC_SOS_MANUAL);
    }
    page.Radio(Page::IDC_REF_LOG)->click();
    EXPECT_TRUE(page.Edit(Page::IDC_REF_FILE)->isEnabled());
    page.Radio(Page::IDC_REF_NONE)->click();
    EXPECT_FALSE(page.Edit(Page::IDC_REF_FILE)->isEnabled());
}

TEST_F(StartPageTest, ACacheLogLongerThanTheCacheIsRefusedALiveOneIsNot)
{
    FillHistory(300, PlainSample);
    Page page(nullptr, *m_settings);
    page.Radio(Page::IDC_LOG_NEW)->click();
    page.Radio(Page::IDC_CACHE)->click();
    page.Edit(Page::IDC_DURATION)->setText(QStringLiteral("600"));
    page.OnContinue();
    EXPECT_EQ(m_boxes.texts, QStringList{QStringLiteral("Im Moment sind nur 300 s im Cache")});
    EXPECT_NE(page.result(), PAGE_CONTINUE);
    page.Radio(Page::IDC_LIVE)->click();
    page.OnContinue();
    EXPECT_EQ(page.result(), PAGE_CONTINUE);
    EXPECT_EQ(m_settings->log_duration, 600);
    EXPECT_EQ(m_settings->org_data, LOG_ORIGIN_LIVE);
}

TEST_F(StartPageTest, AReportInAMissingFolderIsRefused)
{
    Page page(nullptr, *m_settings);
    page.Edit(Page::IDC_REPORT_FILE)->setText(Path("gone/M1.pdf"));
    page.Radio(Page::IDC_LIVE)->click();
    page.OnContinue();
    // The box names the path and why it names no file.
    EXPECT_EQ(m_boxes.texts, QStringList{QStringLiteral("Prüfprotokoll (.pdf) ungültig: ") + Path("gone/M1.pdf") + u'\n'
                                         + Path("gone") + QStringLiteral(": ") + FileErrorText(ENOENT)});
    EXPECT_NE(page.result(), PAGE_CONTINUE);
}

TEST_F(StartPageTest, TheDeviationOfATypedSpeedOfSoundIsTheMetersFromIt)
{
    FillHistory(5, [](int slot, int age) { return slot == SLOT_CM ? 400.0 : PlainSample(slot, age); });
    m_settings->aga10_sos_source = SOS_SOURCE_MANUAL;
    m_settings->aga10_sos_manual = 401.5;
    Page page(nullptr, *m_settings);
    page.OnTimer();
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_MEASURED), "400,00");
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_MANUAL_UNIT), "m/s");
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_DEVIATION), "-0,37"); // (400 - 401.5) * 100 / 401.5
    page.Edit(Page::IDC_MANUAL_VALUE)->setText(QStringLiteral("0"));
    page.OnTimer();
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_DEVIATION), "0,00");
    page.Edit(Page::IDC_MANUAL_VALUE)->setText(QStringLiteral("x"));
    page.OnTimer();
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_DEVIATION), "");
}

TEST_F(StartPageTest, AMeterIgnoringItsSerialNumberOffersNoReferenceDatabase)
{
    sUsmSettings usm = m_meter.GetSettings();
    usm.ignoreSerialNumber = true;
    m_meter.ApplySettings(usm);
    m_settings->ref_mode = REF_MODE_DATABASE;
    Page page(nullptr, *m_settings);
    EXPECT_FALSE(page.Radio(Page::IDC_REF_DATABASE)->isEnabled());
    EXPECT_TRUE(page.Radio(Page::IDC_REF_NONE)->isChecked());
}

// A meter whose catalogue version has no AGA10VOS: the tests' own version 144.
class StartPageWithoutVosTest : public StartPageTest
{
protected:
    void SetUp() override
    {
        StartPageTest::SetUp();
        const QDir data(QStringLiteral(QV_PROGRAM_DATA));
        ASSERT_TRUE(QDir().mkpath(Path("program")));
        for (const QString& name : data.entryList({"USM_*.tvq", "bitnames_*.xml"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), Path("program/") + name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_NO_VOS_VERSION), Path("program/USM_144.tvq")));
        ASSERT_TRUE(m_catalogue.Load(Path("program"), Path("program")));
        SetMeterCatalogue(&m_catalogue);
        m_meter.SetMatrixVersion(144);
        ASSERT_EQ(m_meter.GetVersionNumber(), 144);
    }
    void TearDown() override
    {
        // The meter leaves the catalogue before the catalogue goes.
        SetMeterCatalogue(s_catalogue.get());
        m_meter.SetMatrixVersion(CATALOGUE_VERSION);
        StartPageTest::TearDown();
    }

    CMatrixCatalogue m_catalogue;
};

TEST_F(StartPageWithoutVosTest, TheMeterCannotBeTheSource)
{
    m_settings->aga10_sos_source = SOS_SOURCE_METER;
    Page page(nullptr, *m_settings);
    EXPECT_FALSE(page.Radio(Page::IDC_SOS_METER)->isEnabled());
    EXPECT_TRUE(page.Radio(Page::IDC_SOS_MANUAL)->isChecked());
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_CONTINUE), "Prüfung durchführen!");
    page.Radio(Page::IDC_LIVE)->click();
    page.OnContinue();
    EXPECT_EQ(m_settings->aga10_sos_source, SOS_SOURCE_MANUAL);
}

// The meter identified after the page opened, by a version with its own result: the meter
// can be the source from then on, and no longer once a version without it follows. The page
// hears the broadcasts through its owner, as through the frame it opens over.
TEST_F(StartPageWithoutVosTest, TheMeterBecomesTheSourceOnceItsVersionHasAResult)
{
    QWidget owner;
    theApp.AddToolWindow(&owner);
    m_settings->aga10_sos_source = SOS_SOURCE_METER;
    Page page(&owner, *m_settings);
    ASSERT_FALSE(page.Radio(Page::IDC_SOS_METER)->isEnabled());

    m_meter.SetMatrixVersion(CATALOGUE_VERSION);
    EXPECT_TRUE(page.Radio(Page::IDC_SOS_METER)->isEnabled());
    EXPECT_TRUE(FindCtrl(&page, Page::IDC_METER_AGA10)->isEnabled());
    page.Radio(Page::IDC_SOS_METER)->click();
    EXPECT_EQ(GetCtrlText(&page, Page::IDC_CONTINUE), "Prüfung durchführen!");
    EXPECT_FALSE(page.Edit(Page::IDC_MANUAL_VALUE)->isEnabled());

    m_meter.SetMatrixVersion(144);
    EXPECT_FALSE(page.Radio(Page::IDC_SOS_METER)->isEnabled());
    EXPECT_FALSE(FindCtrl(&page, Page::IDC_METER_AGA10)->isEnabled());
    EXPECT_TRUE(page.Radio(Page::IDC_SOS_MANUAL)->isChecked());
    EXPECT_TRUE(page.Edit(Page::IDC_MANUAL_VALUE)->isEnabled());
    page.Radio(Page::IDC_LIVE)->click();
    page.OnContinue();
    EXPECT_EQ(m_settings->aga10_sos_source, SOS_SOURCE_MANUAL);
    theApp.RemoveToolWindow(&owner);
}

} // namespace
