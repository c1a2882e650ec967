// The meter settings as a new user meets them, against the simulator over TCP and over a
// socat pseudo-terminal: the start on an empty site, a serial meter added, renamed, moved
// and deleted, limits the dashboard follows, export and import, a changed serial number.
// The pictures go to build/gallery/config/ for a person to look at.
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/UserLevel.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/config/usmsettings/DlgUsmSettingsLimits.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"
#include "gui/ui/widgets/FrameHost.h"
#include "PeerProcess.h"
#include "support/CloseMainFrames.h"
#include "support/QtPrinters.h"
#include "support/UsmSettingsInput.h"
#include "support/TestWait.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the condition before the first wait, so one that already holds costs no time. qWait runs
// the event loop, which lets timers, links and dialogs go on meanwhile. The limit is looked at
// only between turns, so a failing wait lasts somewhat longer than ms.
bool WaitFor(const std::function<bool()>& condition, int ms = TEST_WAIT_MS)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The window with the windows over it: the first centred, each further one a little below
// and right of the one before, so that all can be read.
void Shot(const QString& name, QWidget* window, const std::vector<QWidget*>& over = {})
{
    // Lets pending layout and paint events through, so that the picture shows the latest state.
    QCoreApplication::processEvents();
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    QRect below = image.rect();
    for (QWidget* top : over) {
        QRect place(QPoint(0, 0), top->size());
        place.moveCenter(below.center());
        // Until a window has been placed, below is the whole image and the centred place stands.
        // Example: on 1400 x 900 a 600 x 400 dialog lands at (400, 250); the next window starts at
        // (400 + 200, 250 + 392) = (600, 642) and covers only the last 8 pixel rows of the dialog.
        if (below != image.rect())
            place.moveTopLeft(below.topLeft() + QPoint(below.width() / 3, below.height() - 8));
        painter.drawPixmap(place.topLeft(), top->grab());
        // The window's border, which the grab leaves out.
        painter.setPen(QColor(0x80, 0x80, 0x80));
        // drawRect draws one pixel beyond the rectangle's width and height, so moving only the top
        // left corner out puts the line just outside the grabbed picture on all four sides.
        painter.drawRect(place.adjusted(-1, -1, 0, 0));
        below = place;
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    QDir gallery(QStringLiteral(QV_GALLERY_DIR "/config"));
    gallery.mkpath(QStringLiteral("."));
    EXPECT_TRUE(image.save(gallery.filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

// Runs the whole program on folders below a temporary directory, with one simulator on TCP and one
// on a pseudo-terminal. Message boxes and modal dialogs are answered by the two handlers set in
// SetUp; a test steers the dialogs by setting onDialog before the step that opens one.
class UsmSettingsShots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QV_REQUIRE_PEER(HaveProgram("socat"), "socat");
        const QStringList map = {"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt"};
        // Port 0 leaves the choice of the port to the start, so tests ask m_tcp.Port(). Unit 2
        // serves the third meter, which is added behind the same address.
        ASSERT_TRUE(m_tcp.Start(map + QStringList{"--tcp", "0", "--units", "1,2"}));
        ASSERT_TRUE(m_pty.Start());
        ASSERT_TRUE(m_rtu.Start(map + QStringList{"--rtu", m_pty.First(), "--baud", "19200", "--units", "1"}));
        // Settings paths count only for QSettings objects created afterwards, so both are
        // redirected before the language is written and before the program starts.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path("config"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, Path("system"));
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval").setValue("settings/Sprache", m_language);
        theApp.SetPaths({QCoreApplication::applicationDirPath(), Path("appdata"), Path("docs")});
        // No box is shown: its text is kept for the checks and the next queued answer is returned,
        // or Yes when none is queued. The question before a meter is deleted is thus confirmed.
        m_previousBox = SetMessageBoxPresenter([this](QObject*, unsigned, const QString& text) {
            m_boxes << text;
            return m_answers.isEmpty() ? IDYES : m_answers.takeFirst();
        });
        // Notes the dialog's class, lets onDialog work on it and then closes it. The class is
        // noted before the handler runs.
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            m_modals << dialog.metaObject()->className();
            if (auto* selector = qobject_cast<CDlgSiteSelector*>(&dialog))
                selector->SetSelectedSite(QStringLiteral("Nordanlage"));
            // A copy: the handler may set the next one while it runs.
            if (const std::function<void(QDialog&)> handler = onDialog)
                handler(dialog);
            // A handler that only fills in fields need not close the dialog. Result 0 is also what
            // reject() leaves, so a dialog rejected by its handler is accepted here as well.
            if (dialog.result() == 0)
                dialog.accept();
            return dialog.result();
        });
    }

    void TearDown() override
    {
        // The frames go before the application exits, and both handlers stay in place until then,
        // so that a dialog or box coming up on the way out is still answered.
        CloseMainFrames();
        if (m_started)
            theApp.ExitInstance();
        SetModalResponder(m_previousModal);
        SetMessageBoxPresenter(m_previousBox);
    }

    QString Path(const QString& name) const { return m_dir.path() + '/' + name; }

    // The names in the application's order, which the tests compare as well, since moving a meter
    // changes it.
    static QStringList MeterNames()
    {
        QStringList names;
        for (const CUSM* meter : theApp.GetMeters())
            names << meter->GetName();
        return names;
    }

    // The program's own box over the dialog, in the picture; answered with OK.
    static void ShotWithBox(const QString& name, QWidget* window, QWidget* owner, unsigned type, const QString& text)
    {
        // The presenter set in SetUp only records texts, so the real box is run here for the
        // picture. The hook closes it, which lets Run return; it refers to this call's arguments
        // and has to be cleared afterwards.
        CSparkMessageBox::SetShowHook([&](CSparkMessageBox& box) {
            Shot(name, window, {owner, &box});
            box.done(IDOK);
        });
        CSparkMessageBox::Run(owner, type, text);
        CSparkMessageBox::SetShowHook(nullptr);
    }

    int m_language = 0;
    QTemporaryDir m_dir;
    CSimPeer m_tcp;
    CPtyPair m_pty;
    CSimPeer m_rtu;
    QStringList m_boxes;
    QList<int> m_answers;
    QStringList m_modals;
    // Called for each modal dialog while set; when empty, dialogs are just accepted. Dialogs
    // opened from within a handler come here too, so a handler replaces or clears it before
    // opening others.
    std::function<void(QDialog&)> onDialog;
    bool m_started = false;
    MessageBoxPresenter m_previousBox;
    ModalResponder m_previousModal;
};

// One continuous story in which later steps build on earlier ones: the order of the meters, the
// limits and the links carry over. The texts expected are the German ones, from language 0.
TEST_F(UsmSettingsShots, ANewUserSetsUpTheSiteWithTheMeterSettings)
{
    // The empty site opens the dialog on a new row; the simulator's address gets the user in.
    onDialog = [this](QDialog& dialog) {
        auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog);
        if (!settings)
            return;
        EXPECT_EQ(settings->List()->GetItemText(0), "neuer USM 1");
        settings->show();
        Shot("start-new-row", settings);
        EnterTcp(*settings, "127.0.0.1", QString::number(m_tcp.Port()));
        settings->accept();
    };
    theApp.SetArguments({QStringLiteral("/opt/q/quorvalent")});
    // Set before the start, so that TearDown calls ExitInstance even if the start fails.
    m_started = true;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(theApp.GetMainFrames().size(), 1u);
    CMainFrame* frame = theApp.GetMainFrames().front();
    frame->resize(1400, 900);
    ASSERT_EQ(MeterNames(), QStringList{"neuer USM 1"});
    CUSM* tcp = theApp.GetMeters()[0];
    // A few seconds of samples fill the dashboard.
    const auto sampled = [tcp] { return tcp->IsDataValid() && tcp->GetSampleCount() >= 5; };
    ASSERT_TRUE(WaitFor(sampled));
    // The widgets take the values at their next second.
    QTest::qWait(2500);
    Shot("dashboard-before-limits", frame);

    // A Configurator sets up the rest through the frame's command.
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    const QString exported = Path("appdata/Nordanlage-export.xml");
    // Runs inside OnCommand further down, so the locals it refers to are still alive. A failed
    // ASSERT in it ends only the handler; the test then goes on after the command.
    onDialog = [&](QDialog& dialog) {
        auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog);
        ASSERT_NE(settings, nullptr);
        // The handlers for the rename and file dialogs are set later, just for their steps; this
        // one must not meet those dialogs, as it expects the settings dialog.
        onDialog = nullptr;
        settings->show();
        CDlgUsmSettingsModbus* page = settings->Tab()->ModbusPage();
        ASSERT_TRUE(WaitFor([page] { return page->GetLinkState() == 1; }));
        Shot("tab-connection-link-ok", settings);
        Shot("de-usm-settings", settings);

        // A serial meter on the pseudo-terminal; the hints say what it lacks.
        settings->OnAdd();
        Shot("hint-ip-address", settings);
        EnterSerial(*settings, "ttyUSB7");
        // Called directly, so that the picture need not wait for the page to renew its hint.
        page->UpdateHint();
        Shot("hint-port-not-available", settings);
        EnterSerial(*settings, m_pty.Second());
        auto* baud = qobject_cast<QComboBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_BAUD));
        // The serial simulator runs at 19200 baud; the other rate is chosen just for the hint and
        // set back before the meter is applied.
        baud->setCurrentText("4800");
        Shot("hint-baud", settings);
        baud->setCurrentText("19200");

        // Its name: one the site has is refused.
        QStringList names = {"neuer USM 1", "USM RTU"};
        onDialog = [&](QDialog& modal) {
            auto* rename = qobject_cast<CDlgRenameUsm*>(&modal);
            ASSERT_NE(rename, nullptr);
            rename->show();
            Shot("rename", settings, {rename});
            // accept() leaves the result at 0 when the dialog refuses a name. "neuer USM 1" is
            // refused and photographed with its box; "USM RTU" is taken, the result changes and
            // the loop ends.
            while (!names.isEmpty() && rename->result() == 0) {
                rename->NameEdit()->setText(names.takeFirst());
                rename->accept();
                if (rename->result() == 0) {
                    EXPECT_EQ(m_boxes.last(), "USM Name schon vorhanden");
                    ShotWithBox("rename-refused", settings, rename, MB_OK | MB_ICONEXCLAMATION, m_boxes.last());
                }
            }
        };
        settings->OnRename();
        onDialog = nullptr;
        // Only after applying is the new row expected among the application's meters, which the
        // next lines read.
        settings->OnApply();
        ASSERT_EQ(MeterNames(), (QStringList{"neuer USM 1", "USM RTU"}));
        CUSM* rtu = theApp.GetMeters()[1];
        ASSERT_TRUE(WaitFor([page] { return page->GetLinkState() == 1; })) << "the RTU meter never answered";
        EXPECT_TRUE(rtu->IsDataValid() || WaitFor([rtu] { return rtu->IsDataValid(); }));
        Shot("tab-connection-rtu", settings);
        // From here on the serial meter is at index 0 and the TCP meter at index 1; the click on
        // row 1 and the later GetMeters()[1] depend on it.
        settings->OnMoveToTop();
        EXPECT_EQ(MeterNames(), (QStringList{"USM RTU", "neuer USM 1"}));

        // The TCP meter's limits: its SNR below the warning limit.
        QRect row;
        ASSERT_TRUE(settings->List()->GetItemRect(1, &row));
        QTest::mouseClick(settings->List(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(settings->GetShownName(), "neuer USM 1");
        settings->Tab()->TabStrip()->setCurrentIndex(1);
        CDlgUsmSettingsLimits* limits = settings->Tab()->LimitsPage();
        // Box 3 switches the SNR limit on and field 6 holds its warning value, as the checks below
        // show. The value is typed with a decimal comma, so "99,5" has to arrive as 99.5.
        limits->UsedBox(3)->click();
        limits->Edit(6)->setText("99,5");
        Shot("tab-limits", settings);
        // Leaving the limits page comes before the checks, with no OnApply between: the values are
        // expected in the meter by then.
        settings->Tab()->TabStrip()->setCurrentIndex(2);
        EXPECT_TRUE(tcp->GetLimits().snrUsed);
        EXPECT_EQ(tcp->GetLimits().snrMinWarning, 99.5);
        Shot("tab-advanced", settings);
        settings->Tab()->TabStrip()->setCurrentIndex(0);

        // The link lost: the page says so.
        ASSERT_EQ(m_tcp.Command("noreply on"), "ok");
        ASSERT_TRUE(WaitFor([page] { return page->GetLinkState() == 0; }));
        Shot("tab-connection-link-error", settings);
        ASSERT_EQ(m_tcp.Command("noreply off"), "ok");

        // A third meter, unit 2 behind the same address, and deleted again.
        settings->OnAdd();
        EnterTcp(*settings, "127.0.0.1", QString::number(m_tcp.Port()));
        // Only the unit tells this meter from the first one, as address and port are the same.
        ModbusEdit(*settings, CDlgUsmSettingsModbus::IDC_ADDRESS)->setText("2");
        settings->OnApply();
        EXPECT_EQ(MeterNames(), (QStringList{"USM RTU", "neuer USM 1", "neuer USM 2"}));
        // The box is answered with Yes by default, so the meter is gone when the call returns.
        settings->OnDelete();
        EXPECT_EQ(m_boxes.last(), "Soll der USM neuer USM 2 wirklich gelöscht werden?");
        EXPECT_EQ(MeterNames(), (QStringList{"USM RTU", "neuer USM 1"}));

        // Export, then import of the same file.
        onDialog = [&](QDialog& files) { static_cast<QFileDialog&>(files).selectFile(exported); };
        // Both calls open a file dialog: the handler selects the path and the responder accepts
        // it. The import must leave the two names as they were, without doubles.
        settings->OnExport();
        settings->OnImport();
        onDialog = nullptr;
        EXPECT_EQ(MeterNames(), (QStringList{"USM RTU", "neuer USM 1"}));
        settings->accept();
    };
    // Returns only when the settings dialog is closed, so all the steps above are done by the next
    // line.
    frame->OnCommand(CMD_USM_SETTINGS);
    EXPECT_TRUE(QFile::exists(exported));
    ASSERT_EQ(MeterNames(), (QStringList{"USM RTU", "neuer USM 1"}));
    // The dashboard follows the new limit: a few samples after the link was lost and back.
    const int samples = tcp->GetSampleCount();
    // Counts from the present number, as the total already passed 5 at the start: with 40 samples
    // it waits for 43, taken after the limit was set.
    ASSERT_TRUE(WaitFor([tcp, samples] { return tcp->IsDataValid() && tcp->GetSampleCount() >= samples + 3; }));
    QTest::qWait(2500);
    for (auto* w : frame->findChildren<CDiagnosisWidget*>()) fprintf(stderr, "DEBUG %s meter %s frame %s\n", w->metaObject()->className(), w->GetMeter() ? qPrintable(w->GetMeter()->GetName()) : "null", qPrintable(GetFrameUsm(w, false) ? GetFrameUsm(w,false)->GetName() : QString("null")));
    Shot("dashboard-after-limits", frame);

    // The simulator's measuring unit is exchanged: the program asks.
    CUSM* meter = theApp.GetMeters()[1];
    const std::uint32_t before = meter->GetSerialNumber();
    onDialog = [&](QDialog& dialog) {
        auto* question = qobject_cast<CDlgMesswerkNrUnexpected*>(&dialog);
        ASSERT_NE(question, nullptr);
        question->show();
        Shot("serial-number", question);
        // The choice has to come before OK, which is not enabled until one is made.
        question->AcceptButton()->click();
        question->OkButton()->click();
    };
    ASSERT_EQ(m_tcp.Command("serial 1 87654321"), "ok");
    // The class is noted before the handler runs, but the dialog is handled within the wait's
    // event loop, so it has been answered by the time the condition is looked at again.
    ASSERT_TRUE(WaitFor([this] { return m_modals.contains("CDlgMesswerkNrUnexpected"); }));
    EXPECT_NE(before, 87654321u);
    EXPECT_EQ(meter->GetSerialNumber(), 87654321u);
}

// The user manual's picture of the dialog in English.
class UsmSettingsShotsEnglish : public UsmSettingsShots
{
protected:
    // Set in the constructor because the base's SetUp already writes the language to the settings,
    // before the program starts.
    UsmSettingsShotsEnglish() { m_language = 1; }
};

TEST_F(UsmSettingsShotsEnglish, TheDialogSpeaksTheUsersLanguage)
{
    // Serves the dialog of the empty site at the start. It must enter the simulator's address, or
    // the link state awaited later would not reach 1.
    onDialog = [this](QDialog& dialog) {
        if (auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog)) {
            EXPECT_EQ(settings->windowTitle(), "USM settings : Modbus");
            EnterTcp(*settings, "127.0.0.1", QString::number(m_tcp.Port()));
            settings->accept();
        }
    };
    theApp.SetArguments({QStringLiteral("/opt/q/quorvalent")});
    m_started = true;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(theApp.GetMainFrames().size(), 1u);
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    // Replaces the first handler for the dialog opened by the command. It does not close the
    // dialog; the responder accepts it afterwards, which lets OnCommand return.
    onDialog = [](QDialog& dialog) {
        auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog);
        ASSERT_NE(settings, nullptr);
        settings->show();
        CDlgUsmSettingsModbus* page = settings->Tab()->ModbusPage();
        ASSERT_TRUE(WaitFor([page] { return page->GetLinkState() == 1; }));
        EXPECT_EQ(page->GetLinkText(), "Modbus OK");
        Shot("en-usm-settings", settings);
    };
    theApp.GetMainFrames().front()->OnCommand(CMD_USM_SETTINGS);
}

} // namespace
