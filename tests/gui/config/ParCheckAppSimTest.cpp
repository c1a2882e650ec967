// The program's own parameter check of a site's meter against the simulator: the application
// (not a test's stand-in for it) checks a meter again when it is identified anew after a lost
// link, and on its tick when a value under the calibration switch was written.
#include "core/config/ParCheck.h"
#include "core/meter/usm/MeterFiles.h"
#include "support/ParSimTestSupport.h"

namespace {

using ParCheckAppSimTest = ParSimTest;

TEST_F(ParCheckAppSimTest, TheProgramChecksAMeterAgainThatIsBackAtItsStoredValuesAfterALostLink)
{
    CParCheck* check = theApp.GetParCheck(m_meter);
    ASSERT_NE(check, nullptr);
    const auto idle = [check] { return WaitUntil([check] { return !check->IsRunning(); }); };
    CParProtCore prot;
    ASSERT_TRUE(prot.ReadAndExport(m_meter, PAR_EXPORT_PARFILE, MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet), true, nullptr, nullptr));
    SetFloat(KV_R1, 1200.0f);
    WaitForCycles();
    ASSERT_TRUE(idle());
    check->CheckAgain();
    ASSERT_TRUE(idle());
    ASSERT_EQ(check->GetStatus(), CParCheck::STATUS_CHANGED) << check->GetDetails().toStdString();

    // The meter restarts: the link goes, and the meter comes back with its stored values.
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_EQ(m_sim.Command("drop"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    SetFloat(KV_R1, 1000.0f);
    ASSERT_EQ(m_sim.Command("open"), "ok");
    EXPECT_TRUE(PollUntil([check] { return check->GetStatus() == CParCheck::STATUS_OK; }))
        << check->GetStatusText().toStdString() << "\n" << check->GetDetails().toStdString();
}

// A value under the calibration switch written through the gate: the program's tick checks the
// meter again, so that neither the status display nor a report goes on saying "ok".
TEST_F(ParCheckAppSimTest, TheProgramChecksAMeterAgainAfterACalibrationValueWasWritten)
{
    CParCheck* check = theApp.GetParCheck(m_meter);
    ASSERT_NE(check, nullptr);
    CParProtCore prot;
    ASSERT_TRUE(prot.ReadAndExport(m_meter, PAR_EXPORT_PARFILE, MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet), true, nullptr, nullptr));
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    check->CheckAgain();
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    ASSERT_EQ(check->GetStatus(), CParCheck::STATUS_OK) << check->GetDetails().toStdString();

    QString reason;
    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    ASSERT_TRUE(Write(*Def("Kv_R1"), "1200", &reason)) << reason.toStdString();
    EXPECT_TRUE(WaitUntil([check] {
        theApp.AppTimerProc();
        return check->GetStatus() == CParCheck::STATUS_CHANGED;
    })) << check->GetStatusText().toStdString() << "\n" << check->GetDetails().toStdString();
}

} // namespace
