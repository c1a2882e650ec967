// The limits and calibration pages the start page opens, and the read-end page that waits
// for a live log and the meter's one-time values.
#include "WizardTestSupport.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "gui/inspection/DlgInspectionWizardLimits.h"
#include "gui/inspection/DlgInspectionWizardReadEnd.h"
#include "gui/inspection/DlgInspectionWizardTransmitterCalibration.h"
#include "gui/inspection/GridCal.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/style/Palette.h"

#include <QCoreApplication>

namespace {

using SettingsPagesTest = WizardTest;

TEST_F(SettingsPagesTest, LimitsAreStoredUpToTheFirstBadValue)
{
    const CInspectionSettings defaults(*m_settings);
    CDlgInspectionWizardLimits page(nullptr, *m_settings);
    EXPECT_EQ(page.Edit(1456)->text(), "5,00"); // the velocity ratio's warning limit
    // New warning limits, then an alarm limit that does not read: the third row's.
    const int warnings[INSPECTION_LIMITS] = {1456, 1421, 1423, 1430, 1452, 1425, 1432, 1427, 1429, 1435, 1467, 1468};
    for (int r = 0; r < INSPECTION_LIMITS; ++r)
        page.Edit(warnings[r])->setText(QString::number(r + 1) + QStringLiteral(",5"));
    page.Edit(1457)->setText(QStringLiteral("7"));
    page.Edit(1422)->setText(QStringLiteral("viel"));
    page.Edit(1438)->setText(QStringLiteral("1,25"));
    page.OnOK();
    EXPECT_EQ(m_boxes.texts, QStringList{QStringLiteral("ungültiger Wert")});
    EXPECT_NE(page.result(), QDialog::Accepted);
    page.reject();
    for (int r = 0; r < INSPECTION_LIMITS; ++r)
        EXPECT_EQ(m_settings->warning[static_cast<std::size_t>(r)], r + 1.5) << r;
    EXPECT_EQ(m_settings->alarm[LIMIT_IPVR_REF], 7);
    EXPECT_EQ(m_settings->alarm[LIMIT_SOS_AVG], defaults.alarm[LIMIT_SOS_AVG]);
    EXPECT_EQ(m_settings->profile_factor_target, defaults.profile_factor_target); // after the bad value

    CDlgInspectionWizardLimits again(nullptr, *m_settings);
    again.Edit(1438)->setText(QStringLiteral("1,25"));
    again.OnOK();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(m_settings->profile_factor_target, 1.25);
}

TEST_F(SettingsPagesTest, TheShortChromatographTableKeepsThreeRows)
{
    for (int r = 0; r < sCalibrationTable::ROWS; ++r)
        m_settings->gcCal.cell[static_cast<std::size_t>(r)] = {QString::number(r + 1), QStringLiteral("a"), QStringLiteral("b")};
    {
        CDlgInspectionWizardTransmitterCalibration page(nullptr, *m_settings);
        EXPECT_EQ(page.GcGrid()->GetRowCount(), 4);
        EXPECT_EQ(page.PressureGrid()->GetRowCount(), 6);
        EXPECT_EQ(page.GcGrid()->GetItemText(0, 0), "Test Nr.");
        EXPECT_EQ(page.GcGrid()->GetItemText(3, 0), "3");
        page.reject();
    }
    EXPECT_EQ(m_settings->gcCal.cell[4][0], "5"); // Cancel stores nothing
    CDlgInspectionWizardTransmitterCalibration page(nullptr, *m_settings);
    page.OnOK();
    EXPECT_EQ(m_settings->gcCal.cell[2][0], "3");
    EXPECT_EQ(m_settings->gcCal.cell[3][0], "");
    EXPECT_EQ(m_settings->gcCal.cell[4][2], "");
}

TEST_F(SettingsPagesTest, HiddenCalibrationIsGreyedButStored)
{
    CDlgInspectionWizardTransmitterCalibration page(nullptr, *m_settings);
    ASSERT_TRUE(page.ShowCheck()->isChecked());
    page.PressureGrid()->SetItemText(5, 1, QStringLiteral("40,02"));
    page.RefGasEdit()->setText(QStringLiteral("Prüfgas 7"));
    page.ShowCheck()->click();
    EXPECT_TRUE(page.PressureGrid()->GetItemState(5, 1) & GVIS_READONLY);
    EXPECT_EQ(page.TemperatureGrid()->GetItemBkColour(1, 0), CLR_READONLY);
    EXPECT_FALSE(page.RefGasEdit()->isEnabled());
    page.OnOK();
    EXPECT_FALSE(m_settings->show_calibration);
    EXPECT_EQ(m_settings->pCal.cell[4][1], "40,02");
    EXPECT_EQ(m_settings->refgas, "Prüfgas 7");
}

TEST_F(SettingsPagesTest, ALiveLogEndsAfterItsLastSecondThenTheMetersValuesAreRead)
{
    m_settings->org_data = LOG_ORIGIN_LIVE;
    m_settings->log_duration = 10;
    CDlgInspectionWizardReadEnd page(nullptr, *m_settings);
    EXPECT_EQ(page.Text(), "Log Aufzeichnung läuft. Restdauer 10 s");
    EXPECT_EQ(page.Progress()->maximum(), 10);
    Clock::Advance(10 * 1000);
    page.OnTimer();
    EXPECT_FALSE(page.IsReading()); // the tenth second is still being recorded
    EXPECT_EQ(page.Text(), "Log Aufzeichnung läuft. Restdauer 0 s");
    EXPECT_EQ(page.Progress()->value(), 10);
    Clock::Advance(1000);
    page.OnTimer();
    EXPECT_TRUE(page.IsReading());
    EXPECT_EQ(page.Text(), "Zusätzliche USM-Daten lesen");
    EXPECT_EQ(page.Progress()->maximum(), 100);
    CAppEvent half(WM_APP_RECORD_PROGRESS, 0, 50);
    QCoreApplication::sendEvent(&page, &half);
    EXPECT_EQ(page.Progress()->value(), 50);
    EXPECT_NE(page.result(), QDialog::Accepted);
    CAppEvent done(WM_APP_RECORD_PROGRESS, 0, 100);
    QCoreApplication::sendEvent(&page, &done);
    EXPECT_EQ(page.result(), QDialog::Accepted);
}

TEST_F(SettingsPagesTest, ALogFromTheCacheReadsTheMetersValuesAtOnce)
{
    m_settings->org_data = LOG_ORIGIN_CACHE;
    CDlgInspectionWizardReadEnd page(nullptr, *m_settings);
    EXPECT_TRUE(page.IsReading());
    EXPECT_EQ(page.Text(), "Zusätzliche USM-Daten lesen");
}

TEST_F(SettingsPagesTest, WhileTheMeterIsSilentThePageNamesTheValuesNotReadYet)
{
    PrepareStore();
    m_settings->org_data = LOG_ORIGIN_CACHE;
    CDlgInspectionWizardReadEnd page(nullptr, *m_settings);
    CUsmValueStore& store = *m_meter.GetValueStore();
    const int total = store.OneTimeRead().Total();
    ASSERT_GT(total, 4);
    // The last sample found the link down; nothing was read.
    store.DecodeErrorWords(false);
    CAppEvent none(WM_APP_RECORD_PROGRESS, 0, 0);
    QCoreApplication::sendEvent(&page, &none);
    const QString text = page.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zusätzliche USM-Daten lesen: der USM antwortet nicht.\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nNoch nicht gelesen (%1 von %1): ").arg(total))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Matrixversion, Prüfsumme Programm, Prüfsumme Eichparameter, "
                                             "Prüfsumme Linearisierung")))
        << text.toStdString();
    EXPECT_NE(page.result(), QDialog::Accepted);
    // The meter answers again: the page reads on without the list.
    store.DecodeErrorWords(true);
    QCoreApplication::sendEvent(&page, &none);
    EXPECT_EQ(page.Text(), "Zusätzliche USM-Daten lesen");
}

} // namespace
