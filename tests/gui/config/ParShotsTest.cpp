// Pictures of the parameter windows against the simulator for a person to look at, written
// to build/gallery/config/: the read's progress, the writer after a file went in with a
// blacklist, and the status display with the parameter check at "ok" and at "geändert!"
// with the difference it shows. Headless by default; under a display with
// QT_QPA_PLATFORM=xcb xvfb-run -a build/test_gui_config_shots.
#include "core/config/ParCheck.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/ui/images/PngIds.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/ParProt.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"
#include "support/DiagnosisTestSupport.h"
#include "support/ParSimTestSupport.h"
#include "gui/config/ConfigGallery.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

class ParShots : public ParSimTest
{
protected:
    void TearDown() override
    {
        SetModalResponder({});
        ParSimTest::TearDown();
    }
};

TEST_F(ParShots, ProgressOfAReadAndTheWriterAfterAFileWentIn)
{
    // A slow meter: the dialog shows its share a second after it opened.
    ASSERT_EQ(m_sim.Command("delay 60"), "ok");
    QWidget owner;
    SetModalResponder([](QDialog& dialog) {
        auto& progress = static_cast<CDlgParReaderProgress&>(dialog);
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return progress.GetBar()->value() > 0; }));
        SaveConfigShot(dialog, "par-reader-progress");
        return dialog.exec();
    });
    CParProt prot;
    prot.SetMeter(m_meter);
    ASSERT_TRUE(prot.ReadFromMeter(true, nullptr, &owner));
    ASSERT_EQ(m_sim.Command("delay 0"), "ok");
    const QString path = Path("Nord-1.csv");
    ASSERT_TRUE(prot.WriteParameterFile(path, true));
    prot.id.UnregisterAll();

    // The file goes back in with a blacklist of the meter's clock and serial number.
    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    ASSERT_TRUE(PollUntil([this] { return m_meter->GetCalibrationSwitch(); }));
    auto list = std::make_unique<sValueList>();
    list->kind = LIST_USER;
    list->title = "Nicht schreiben";
    list->entries.emplace_back(SELECTED_USM, Def("Uhrzeit"));
    list->entries.emplace_back(SELECTED_USM, Def("MesswerkNr"));
    ReplaceValueList(nullptr, std::move(list));
    SetModalResponder([path](QDialog& dialog) {
        if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.show();
        writer.GetBlacklistCombo()->setCurrentIndex(writer.GetBlacklistCombo()->findText("Nicht schreiben"));
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        SaveConfigShot(writer, "par-writer-done");
        writer.reject();
        return writer.result();
    });
    CDlgParWriter writer(&owner, m_meter);
    writer.DoModal();
    EXPECT_TRUE(writer.WasCompleted());
    EXPECT_EQ(writer.GetStatusText(), "Fertig");
}

TEST_F(ParShots, StatusDisplayWithTheCheckAtOkAndChanged)
{
    CParCheck* check = theApp.GetParCheck(m_meter);
    CParProtCore reference;
    ASSERT_TRUE(reference.ReadAndExport(m_meter, PAR_EXPORT_PARFILE, MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet), true, nullptr, nullptr));
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    check->CheckAgain();
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    ASSERT_EQ(check->GetStatus(), CParCheck::STATUS_OK);

    CTestFrame frame;
    frame.current = m_meter;
    frame.resize(320, 240);
    CWidgetStatusDisplay display(&frame);
    display.resize(300, 220);
    frame.show();
    // The rows of the live values fill in with the meter's samples.
    ASSERT_TRUE(PollUntil([&] { return display.StateIcons()[CWidgetStatusDisplay::ROW_SOS] != IDP_STATE_NODATA; }));
    EXPECT_EQ(display.StateIcons()[CWidgetStatusDisplay::ROW_PARCHECK], IDP_STATE_OK);
    SaveConfigShot(display, "status-display-parcheck-ok");

    SetFloat(KV_R1, 1200.0f);
    WaitForCycles();
    check->CheckAgain();
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    ASSERT_EQ(check->GetStatus(), CParCheck::STATUS_CHANGED);
    display.update();
    EXPECT_EQ(display.StateIcons()[CWidgetStatusDisplay::ROW_PARCHECK], IDP_STATE_ALARM);
    SaveConfigShot(display, "status-display-parcheck-changed");

    // What a click on the check's icon shows.
    CReportWnd details;
    ASSERT_TRUE(details.Open(&frame, false, 300, 250));
    details.Write(check->GetDetails());
    // Only as high as its text.
    details.resize(details.width(), 110);
    SaveConfigShot(details, "status-display-parcheck-details");
}

} // namespace
