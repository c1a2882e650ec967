// Every window bound to a meter, in the running program against the simulator, while its
// meter goes: deleted in the meter settings of a second main window, or replaced by an
// import that puts another meter in its place. A tool window never moves to another meter:
// it closes, or keeps its work bound to no meter, and the user is told which; a dialog that
// waits for the user keeps the meter in the site, and the settings say why. The simulator's
// write count and the other meter's registers, read back, tell that nothing reached it.
#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/values/ValueSlots.h"
#include "core/platform/Clock.h"
#include "core/tables/log/LogData.h"
#include "core/util/Xml.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "curvecorr/CurveWindowTestSupport.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/config/vectorparam/DlgVectorParam.h"
#include "gui/config/vectorparam/GridVectorParam.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/tables/LogPlayer.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/widgets/AppMessage.h"
#include "support/ExpertPass.h"
#include "support/QtPrinters.h"
#include "ValueServerClient.h"
#include "workflow/WorkflowTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <cstring>

namespace {

// Registers of version 150 that the curve correction (direction 2) and the vector
// parametrisation write.
constexpr int LI_ERROR_R20 = 690, PFADLAENGE1 = 2120;

enum class EGone { Deleted, Replaced };
// What a window does when its meter goes.
enum class EAfter { Closes, Unbound, KeepsTheMeter };

class MeterBoundWindows : public WorkflowProgram
{
protected:
    void SetUp() override
    {
        WorkflowProgram::SetUp();
        if (HasFatalFailure())
            return;
        theApp.SetUser(USER_LEVEL_EXPERT, {});
        for (int unit : {1, 2})
            ASSERT_EQ(m_sim.Command(QStringLiteral("calswitch %1 open").arg(unit)), "ok");
        WriteSiteFile("site.xml", {{"USM 1", 1}, {"USM 2", 2}});
        // The import puts a meter of unit 2 in the first meter's place.
        WriteSiteFile("import.xml", {{"Ersatz", 2}});
        PrepareVectorParametrisation();
        CurveWindowHelper::ResetSettings();
        CurveWindowHelper::WritePoints(Path("points.csv"), THREE_POINTS);
        SetMessageBoxPresenter([this](QObject*, unsigned type, const QString& text) {
            m_boxes << text;
            return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
        SetModalResponder([this](QDialog& dialog) { return Answer(dialog); });
        // The meter settings are opened from a second main window, as a user does while a
        // dialog of the first one waits.
        m_frame->OnCommand(CMD_NEW_WINDOW);
        ASSERT_EQ(theApp.GetMainFrames().size(), 2u);
        m_settingsFrame = theApp.GetMainFrames().back();
    }

    void TearDown() override
    {
        CloseWindows();
        VectorParamLibrary().Unload();
        WorkflowProgram::TearDown();
    }

    void WriteSiteFile(const char* name, const std::vector<std::pair<QString, int>>& meters)
    {
        QString usms;
        for (const auto& [meter, unit] : meters) {
            usms += Sprintf(u"<usm><name>%s</name><mbisip>1</mbisip><mbadr>%d</mbadr><ipadresse>127.0.0.1</ipadresse>"
                            u"<ipport>%d</ipport></usm>",
                            meter, unit, m_sim.Port());
        }
        WriteFile(Path(QString::fromLatin1(name)), Sprintf(u"<site><usms>%s</usms></site>", usms).toUtf8());
    }

    // The test plug-in, the sample body data files and the settings that point at them.
    void PrepareVectorParametrisation()
    {
        ASSERT_TRUE(VectorParamLibrary().Load(QV_TEST_VECTORPARAM_PLUGIN));
        const QDir samples(QStringLiteral(QV_VECTORPARAM_SAMPLES));
        QDirIterator files(samples.path(), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = Path("bodies/") + samples.relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(source, target));
        }
        xmlNode* root = XmlNewElement("BodyDataSettings");
        XmlAddChildText(root, "BodyData_baseDir", Path("bodies"));
        XmlAddChildInt(root, "BodyData_baseDirDepth", 3);
        XmlAddChildText(root, "BodyData_dir", Path("bodies"));
        XmlAddChildText(root, "Docu_baseDir", Path("docs"));
        XmlAddChildText(root, "Param_baseDir", Path("params"));
        ASSERT_TRUE(XmlSaveFile(theApp.GetSettingsDir() + "/BodyDataSettings.xml", root));
    }

    // The dialogs as a user answers them; the meter settings delete or import.
    int Answer(QDialog& dialog)
    {
        m_dialogs << QString::fromLatin1(dialog.metaObject()->className());
        if (auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog)) {
            m_inSettings = true;
            if (m_gone == EGone::Deleted)
                settings->OnDelete();
            else
                settings->OnImport();
            m_inSettings = false;
            return QDialog::Rejected;
        }
        if (m_inSettings) {
            static_cast<CSparkFileDialog&>(dialog).selectFile(Path("import.xml"));
            return QDialog::Accepted;
        }
        if (std::exchange(m_removeAtNextDialog, false)) {
            // On the screen, as the user sees it while using the other main window.
            dialog.show();
            m_waiting = dialog.windowTitle();
            Remove();
            dialog.hide();
            return QDialog::Rejected;
        }
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            files->selectFile(m_file);
            return QDialog::Accepted;
        }
        if (auto* writer = qobject_cast<CDlgParWriter*>(&dialog)) {
            writer->OnOK();
            EXPECT_TRUE(WaitFor([writer] { return !writer->IsWriting(); }));
            return writer->result();
        }
        // The read before a write ends by itself.
        if (qobject_cast<CDlgParReaderProgress*>(&dialog))
            return dialog.exec();
        return QDialog::Rejected;
    }

    // Deletes the first meter in the meter settings of the second main window, or imports
    // the site file that replaces it.
    void Remove() { m_settingsFrame->OnCommand(CMD_USM_SETTINGS); }

    // Closes every tool window and brings the site back to its two meters, the first one
    // chosen in both main windows.
    void Restore()
    {
        CloseWindows();
        m_gone = EGone::Deleted;
        ASSERT_TRUE(theApp.ImportSiteFile(ExpertPass<EAct::SiteMeters>(), Path("site.xml")));
        ASSERT_TRUE(WaitFor([] {
            const std::vector<CUSM*>& meters = theApp.GetMeters();
            return meters.size() == 2 && meters[0]->GetName() == "USM 1" && meters[1]->GetName() == "USM 2"
                   && meters[0]->GetVersionNumber() == 150 && meters[1]->GetVersionNumber() == 150
                   && meters[0]->IsDataValid() && meters[1]->IsDataValid()
                   // The writers ask the switch at the write; a busy machine reads it after the data.
                   && meters[0]->GetCalibrationSwitch() && meters[1]->GetCalibrationSwitch();
        }));
        for (CMainFrame* frame : theApp.GetMainFrames())
            SendAppMessage(frame, WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(First()), 0);
        m_boxes.clear();
        m_dialogs.clear();
        m_waiting.clear();
        m_removeAtNextDialog = false;
    }

    void CloseWindows()
    {
        CloseLogPlayer();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CDlgKennKorr*>(window) || qobject_cast<CDlgVectorParam*>(window)
                || qobject_cast<CDlgUsmStatusBits*>(window) || qobject_cast<CDlgWorkflow*>(window))
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CUSM* First() { return theApp.FindUsm("USM 1"); }

    template <class Window>
    static Window* Opened()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Window*>(window); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

    float Float(int unit, int address)
    {
        const auto low = static_cast<std::uint32_t>(Count(QStringLiteral("get %1 %2").arg(unit).arg(address)));
        const auto high = static_cast<std::uint32_t>(Count(QStringLiteral("get %1 %2").arg(unit).arg(address + 1)));
        const std::uint32_t bits = low | high << 16;
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    long long Count(const QString& command) { return m_sim.Command(command).section(u' ', 1).toLongLong(); }

public:
    // The curve correction with the interpolation of three points, ready to write into
    // direction 2.
    void OpenCurveCorrection()
    {
        m_frame->OnCommand(CMD_CURVE_CORRECTION);
        auto* window = Opened<CDlgKennKorr>();
        ASSERT_NE(window, nullptr);
        m_window = window;
        qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
        m_file = Path("points.csv");
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        ASSERT_EQ(window->GetMeter(), First());
        ASSERT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R2)->isEnabled());
    }
    void WriteCurveCorrection()
    {
        if (auto* window = qobject_cast<CDlgKennKorr*>(m_window.data()))
            window->CopyToMeter(2);
    }
    void CurveCorrectionWriter()
    {
        OpenCurveCorrection();
        m_removeAtNextDialog = true;
        WriteCurveCorrection();
    }

    // The vector parametrisation of body 4711, calculated and ready to write.
    void OpenVectorParametrisation()
    {
        m_frame->OnCommand(CMD_VECTOR_PARAM);
        auto* window = Opened<CDlgVectorParam>();
        ASSERT_NE(window, nullptr);
        m_window = window;
        window->Edit(CDlgVectorParam::IDC_INSPECTOR)->setText("Huber");
        window->Edit(CDlgVectorParam::IDC_DEVICE_NUMBER)->setText("12345678");
        window->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText("4711");
        ASSERT_EQ(window->GetMeter(), First());
        ASSERT_TRUE(window->Button(CDlgVectorParam::IDC_WRITE)->isEnabled()) << window->GetStatusText().toStdString();
    }
    void WriteVectorParametrisation()
    {
        if (auto* window = qobject_cast<CDlgVectorParam*>(m_window.data()))
            window->OnWriteToDevice();
    }
    void VectorParametrisationRead()
    {
        OpenVectorParametrisation();
        m_removeAtNextDialog = true;
        WriteVectorParametrisation();
    }

    void OpenStatusBits()
    {
        m_frame->OnCommand(CMD_STATUS_BITS);
        m_window = Opened<CDlgUsmStatusBits>();
        ASSERT_NE(m_window, nullptr);
    }

    void OpenWorkflow()
    {
        m_window = OpenFromMenu("Inbetriebnahme");
        ASSERT_NE(m_window, nullptr);
    }

    // The log player on a log recorded from the first meter.
    void OpenLogPlayer()
    {
        CLogData log(First());
        log.InitSamples(60);
        for (int i = 0; i < 60; ++i)
            log.Slot(SLOT_CM).Push(100.0 + i);
        log.SetNewestTime(Clock::NowSecs() - 3600);
        m_file = Path("first.log.csv");
        ASSERT_TRUE(log.WriteFile(m_file));
        m_frame->OnCommand(CMD_LOG_PLAYER);
        m_window = CDlgLogPlayer::GetOpen();
        ASSERT_NE(m_window, nullptr);
    }

    // A command whose first dialog waits while the meter is to go.
    void Command(int command)
    {
        m_removeAtNextDialog = true;
        m_frame->OnCommand(command);
    }
    void ParametriseUsm() { Command(CMD_WRITE_PARAMETERS); }
    void ParameterReport() { Command(CMD_PARAMETER_REPORT); }
    void TemplateReport() { Command(CMD_CHOOSE_TEMPLATE); }
    void Inspection() { Command(CMD_INSPECTION); }
    void LogPlayerFile() { Command(CMD_LOG_PLAYER); }
    // The question a meter that answers with another serial number brings up.
    void SerialNumberQuestion()
    {
        m_removeAtNextDialog = true;
        AskUnexpectedSerialNumber(First(), 4711);
    }

    using Step = void (MeterBoundWindows::*)();
    struct sWindow
    {
        const char* name;
        Step open;          // opens the window on the first meter, or starts the flow whose dialog waits
        EAfter after;
        Step write = nullptr; // what the window writes when asked to afterwards
    };
    static const sWindow WINDOWS[];

protected:
    void Run(EGone gone);

    CMainFrame* m_settingsFrame = nullptr;
    EGone m_gone = EGone::Deleted;
    bool m_inSettings = false;
    bool m_removeAtNextDialog = false;
    QString m_waiting; // the title of the dialog that waited while the meter was to go
    QString m_file;    // what the next file dialog chooses
    QStringList m_dialogs;
    QPointer<QWidget> m_window;
};

// Every window and dialog that holds a meter of the site.
const MeterBoundWindows::sWindow MeterBoundWindows::WINDOWS[] = {
    {"curve correction", &MeterBoundWindows::OpenCurveCorrection, EAfter::Unbound, &MeterBoundWindows::WriteCurveCorrection},
    {"vector parametrisation", &MeterBoundWindows::OpenVectorParametrisation, EAfter::Unbound,
     &MeterBoundWindows::WriteVectorParametrisation},
    {"status bits", &MeterBoundWindows::OpenStatusBits, EAfter::Closes},
    {"workflow", &MeterBoundWindows::OpenWorkflow, EAfter::Closes},
    {"log player", &MeterBoundWindows::OpenLogPlayer, EAfter::Closes},
    {"curve correction's writer", &MeterBoundWindows::CurveCorrectionWriter, EAfter::KeepsTheMeter},
    {"vector parametrisation's read before its write", &MeterBoundWindows::VectorParametrisationRead,
     EAfter::KeepsTheMeter},
    {"Parametrise USM's file dialog", &MeterBoundWindows::ParametriseUsm, EAfter::KeepsTheMeter},
    {"parameter report's file dialog", &MeterBoundWindows::ParameterReport, EAfter::KeepsTheMeter},
    {"report template's choice", &MeterBoundWindows::TemplateReport, EAfter::KeepsTheMeter},
    {"inspection's start page", &MeterBoundWindows::Inspection, EAfter::KeepsTheMeter},
    {"log player's file dialog", &MeterBoundWindows::LogPlayerFile, EAfter::KeepsTheMeter},
    {"serial-number question", &MeterBoundWindows::SerialNumberQuestion, EAfter::KeepsTheMeter},
};

void MeterBoundWindows::Run(EGone gone)
{
    for (const sWindow& row : WINDOWS) {
        SCOPED_TRACE(row.name);
        Restore();
        if (HasFatalFailure())
            return;
        const long long writes = Count("writes");
        const float curveHeld = Float(2, LI_ERROR_R20);
        const float vectorHeld = Float(2, PFADLAENGE1);
        m_gone = gone;
        (this->*row.open)();
        if (HasFatalFailure())
            return;
        // The title the window has while its meter goes.
        const QString title = m_window ? m_window->windowTitle() : QString();
        if (row.after != EAfter::KeepsTheMeter)
            Remove();
        QCoreApplication::processEvents();

        const QString replacement = gone == EGone::Deleted ? QString() : QStringLiteral("Ersatz");
        switch (row.after) {
        case EAfter::KeepsTheMeter:
            // The settings named the dialog that waited, and both meters stayed.
            EXPECT_FALSE(m_waiting.isEmpty()) << m_dialogs.join(u' ').toStdString();
            EXPECT_TRUE(m_boxes.contains(Sprintf(LoadLangString(IDS_METER_DELETE_WAITS), m_waiting)))
                << m_boxes.join(u'|').toStdString();
            EXPECT_NE(First(), nullptr);
            EXPECT_NE(theApp.FindUsm("USM 2"), nullptr);
            break;
        case EAfter::Closes:
        case EAfter::Unbound: {
            EXPECT_EQ(First(), nullptr);
            EXPECT_TRUE(replacement.isEmpty() || theApp.FindUsm(replacement));
            const QString list = Sprintf(
                LoadLangString(row.after == EAfter::Closes ? IDS_METER_GONE_CLOSED : IDS_METER_GONE_UNBOUND), title);
            const QString told = Sprintf(LoadLangString(IDS_METER_GONE), "USM 1") + "\n\n" + list;
            // An import says in the same box which files of the old name it left.
            EXPECT_TRUE(m_boxes.join(u'|').contains(told)) << m_boxes.join(u'|').toStdString();
            // A closed window may be gone already.
            EXPECT_EQ(m_window && m_window->isVisible(), row.after == EAfter::Unbound);
            break;
        }
        }
        if (row.after == EAfter::Unbound) {
            // The window keeps its work, bound to no meter, and says why it writes nowhere.
            const QString choose = Sprintf(LoadLangString(IDS_METER_GONE_CHOOSE), "USM 1");
            if (auto* curve = qobject_cast<CDlgKennKorr*>(m_window.data())) {
                EXPECT_EQ(curve->GetMeter(), nullptr);
                EXPECT_EQ(curve->GetMeterCombo()->currentIndex(), -1);
                EXPECT_EQ(curve->GetWarning(), choose);
                // The whole sentence shows, above the points, in every language.
                auto* warning = FindCtrl(curve, CDlgKennKorr::IDC_WARNING);
                EXPECT_GE(warning->height(), warning->heightForWidth(warning->width()));
                EXPECT_LE(warning->geometry().bottom(), curve->GetGrid()->geometry().top());
                QDir gallery(QStringLiteral(QV_GALLERY_DIR "/../config"));
                gallery.mkpath(QStringLiteral("."));
                EXPECT_TRUE(curve->grab().save(gallery.filePath(QStringLiteral("curvecorr-meter-gone.png"))));
                EXPECT_FALSE(FindCtrl(curve, CDlgKennKorr::IDC_COPY_R2)->isEnabled());
                EXPECT_EQ(curve->GetGrid()->PointRowCount(), 3);
            }
            if (auto* vector = qobject_cast<CDlgVectorParam*>(m_window.data())) {
                EXPECT_EQ(vector->GetMeter(), nullptr);
                EXPECT_EQ(vector->GetStatusText(), choose);
                EXPECT_FALSE(vector->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
                EXPECT_EQ(vector->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->text(), "4711");
            }
        }
        // Asked to write afterwards, the window writes nowhere.
        if (row.write) {
            m_dialogs.clear();
            (this->*row.write)();
            EXPECT_FALSE(m_dialogs.contains("CDlgParWriter")) << m_dialogs.join(u' ').toStdString();
        }
        EXPECT_EQ(Count("writes"), writes);
        EXPECT_FLOAT_EQ(Float(2, LI_ERROR_R20), curveHeld);
        EXPECT_FLOAT_EQ(Float(2, PFADLAENGE1), vectorHeld);
    }
}

TEST_F(MeterBoundWindows, AWindowWhoseMeterIsDeletedClosesOrWritesNowhereAndADialogThatWaitsKeepsIt)
{
    Run(EGone::Deleted);
}

TEST_F(MeterBoundWindows, AnImportThatReplacesTheMeterIsTheSameForEveryWindow)
{
    Run(EGone::Replaced);
}

// The value server's items of a meter that an import replaces in its place end, whether they
// name the meter, its position or the first meter: a request answers "not found".
TEST_F(MeterBoundWindows, AnImportThatReplacesTheMeterEndsTheValueServersItemsOfIt)
{
    Restore();
    ASSERT_FALSE(HasFatalFailure());
    CDDEServer::SetServerName(QStringLiteral("quorval-bound-%1").arg(QCoreApplication::applicationPid()));
    theApp.EnableDdeServer(true);
    const auto off = qScopeGuard([] { theApp.EnableDdeServer(false); });
    ASSERT_NE(theApp.GetDdeServer(), nullptr);
    CValueServerClient client;
    ASSERT_TRUE(client.Connect());
    const QString items[] = {"VolumenStrom:W:USM 1", "VolumenStrom:W:#0", "VolumenStrom:W"};
    const auto notFound = [](const QString& item) { return "DATA\t" + item + "\t" + item + " not found"; };
    for (const QString& item : items) {
        client.Ask("ADVISE\tvalue\t" + item);
        ASSERT_NE(client.Ask("REQUEST\tvalue\t" + item), notFound(item));
    }
    ASSERT_TRUE(theApp.ImportSiteFile(ExpertPass<EAct::SiteMeters>(), Path("import.xml")));
    ASSERT_EQ(First(), nullptr);
    for (const QString& item : items)
        EXPECT_EQ(client.Ask("REQUEST\tvalue\t" + item), notFound(item));
}

} // namespace
