#pragma once
// Every act a user level guards, done against the simulator as the user does it: opened
// through its menu command, window or button by a user of the act's level, then done after a
// change in the user's standing (logged down in another window, removed, lowered or given a
// new password by another program on the same settings file, or its level password changed
// there). What the act may change is read back whole before and after it: the simulator's
// writes and archive counts, the meter history's lines of meters, the user list, every file of
// the test's folders, the site's meters with their limits and reference values, and the
// windows an act opens. The users: eva (Expert), karl (Configurator) and otto (Operator),
// each with the password <name>-pw, and the level passwords konf-pw and expe-pw.
#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"
#include "core/config/workflow/WorkflowBindings.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/UsersTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "curvecorr/CurveWindowTestSupport.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/app/users/DlgManagePasswords.h"
#include "gui/config/ParCheckMenu.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/config/usmsettings/DlgUsmSettingsAdvanced.h"
#include "gui/config/usmsettings/DlgUsmSettingsLimits.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/logbook/GridLogs.h"
#include "support/ExpertPass.h"
#include "support/LogsHost.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/grid/SparkGrid.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/widgets/rawsignal/RawDataPanel.h"
#include "support/IsolatedSettings.h"
#include "support/OtherProgramUsers.h"
#include "support/UsmSettingsInput.h"
#include "vectorparam/VectorParamTestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QUrl>
#include <memory>
#include <optional>

// How the user's standing changes between opening the act and doing it.
enum class EStanding
{
    AtItsLevel,           // nothing: the act goes through
    LevelBelow,           // logged in a level below the act's from the start
    LoggedDown,           // logged in as Monitor in another window once the act's window was open
    Removed,              // removed from the user list by another program
    Lowered,              // given the level below by another program
    NewPassword,          // given a new password by another program
    LevelPasswordChanged, // logged in with the level password, which another program changed
};

// What an act may change, read back whole.
struct sActState
{
    long long writes = 0;        // function-16 writes the simulator took
    QStringList archives;        // the simulator's record count of each archive
    QStringList history;         // the meter history's lines of meters (logins left out)
    QStringList users;           // the user list as the settings file holds it
    QStringList files;           // every file of the test's folders with its digest
    QStringList meters;          // the site's meters with their limits and reference values
    QStringList windows;         // what the acts' windows show
    bool operator==(const sActState&) const = default;
};

inline void PrintTo(const sActState& s, std::ostream* os)
{
    *os << "writes " << s.writes << "; archives " << s.archives.join(u',').toStdString() << "; history "
        << s.history.size() << " lines; users " << s.users.join(u' ').toStdString() << "; meters "
        << s.meters.join(u' ').toStdString() << "; windows " << s.windows.join(u' ').toStdString() << "; files\n  "
        << s.files.join(QStringLiteral("\n  ")).toStdString();
}

class ActsSimTest : public VectorParamSimTest
{
protected:
    // Registers of version 150.
    static constexpr int KV_R2 = 1118, DRUCK = 500, LI_ERROR_R20 = 690, PFADLAENGE1 = 2120;

    static void SetUpTestSuite()
    {
        VectorParamSimTest::SetUpTestSuite();
        // The main frame's screens take the application's catalogue.
        static QTemporaryDir cache;
        if (theApp.GetCatalogue().versions.empty()) {
            ASSERT_TRUE(theApp.GetCatalogue().Load(QCoreApplication::applicationDirPath(), cache.path()));
        }
    }

    void SetUp() override
    {
        VectorParamSimTest::SetUp();
        if (HasFatalFailure())
            return;
        SetPasswordHashIterations(8);
        for (const char* folder : {"config", "templates", "inputs"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        // This program's settings, and the folder through which another program reaches them.
        IsolateSettings(Path("config"));
        theApp.SetIni(std::make_unique<CIni>(QStringLiteral("quorvalent-acts")));
        ASSERT_TRUE(QFile::link(Path("config"), Path("config-other")));
        CurveWindowHelper::ResetSettings();
        SwitchOpen(true);
        theApp.Settings().winpos.SetNormalRect(QRect(100, 100, 800, 600));
        // Yes to every question (delete, replace the meter's values), OK to writing without
        // a blacklist.
        m_boxes.onBox = [this] { return (m_boxes.types.last() & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; };
        SetModalResponder([this](QDialog& dialog) { return OnModal(dialog); });
    }

    void TearDown() override
    {
        EndCase();
        m_boxes.onBox = nullptr;
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        theApp.SetIni(nullptr);
        QFile::remove(Path("config-other"));
        VectorParamSimTest::TearDown();
    }

    // The level's users and passwords as the settings file holds them before every try.
    static QString UserOf(int level)
    {
        switch (level) {
        case USER_LEVEL_OPERATOR: return QStringLiteral("otto");
        case USER_LEVEL_CONFIGURATOR: return QStringLiteral("karl");
        default: return QStringLiteral("eva");
        }
    }
    static QString LevelPasswordOf(int level)
    {
        return level == USER_LEVEL_EXPERT ? QStringLiteral("expe-pw") : QStringLiteral("konf-pw");
    }
    static QString CommandLineName(int level)
    {
        static const char* const names[] = {"Monitor", "Operator", "Configurator", "Expert"};
        return QLatin1String(names[level]);
    }

    void ResetSettings()
    {
        CIni& ini = *theApp.GetIni();
        ini.Reload();
        ini.WriteString(SETTINGS_SECTION, LEVEL2_DIGEST_KEY, TestMd5(LevelPasswordOf(USER_LEVEL_CONFIGURATOR)));
        ini.WriteString(SETTINGS_SECTION, LEVEL3_DIGEST_KEY, TestMd5(LevelPasswordOf(USER_LEVEL_EXPERT)));
        ResetUsers(ini, {{"eva", u'E', "eva-pw"}, {"karl", u'C', "karl-pw"}, {"otto", u'O', "otto-pw"}});
    }

    // Logs in through the login's check, as the login dialog and the command line do.
    static bool LogIn(int level, bool named)
    {
        return CDlgLogin::LoginByLevelName(CommandLineName(level), named ? UserOf(level) + "-pw" : LevelPasswordOf(level));
    }

public:
    using Runner = void (ActsSimTest::*)();
    // How a window that a level locks tells the user that the level is too low: it locks the
    // act rather than saying it, below the level it opened with or once the user logged down.
    enum ELocks { TELLS, LOCKS_BELOW, LOCKS_ON_LOG_DOWN };
    struct sActRun
    {
        const char* name;
        EAct act;
        Runner run;
        ELocks locks;
    };
    static const sActRun ACT_RUNS[];

protected:
    // The try: logs in for the standing, runs the act and reads back what it changed.
    struct sTry
    {
        sActState before, after;
        int level = 0; // the user's level afterwards
    };
    sTry Try(const sActRun& run, EStanding standing)
    {
        m_run = &run;
        m_standing = standing;
        m_before.reset();
        m_told.clear();
        m_opened.clear();
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        ResetSettings();
        EnsureSecondMeter();
        const int level = ActLevel(run.act);
        const int loginLevel = standing == EStanding::LevelBelow ? level - 1 : level;
        EXPECT_TRUE(LogIn(loginLevel, standing != EStanding::LevelPasswordChanged));
        m_boxes.texts.clear();
        m_boxes.types.clear();
        if (standing == EStanding::AtItsLevel || standing == EStanding::LevelBelow)
            m_before = State();
        (this->*run.run)();
        if (!m_before)
            m_before = State();
        WaitForAnswers();
        sTry result{*m_before, State(), theApp.GetUserLevel()};
        EndCase();
        return result;
    }

    // Another program's store of the settings, read anew as a program does that starts now.
    std::unique_ptr<CIni> OtherProgram()
    {
        IsolateSettings(Path("config-other"));
        auto ini = std::make_unique<CIni>(QStringLiteral("quorvalent-acts"));
        IsolateSettings(Path("config"));
        return ini;
    }

    // Between opening the act and doing it: the user's standing changes, then what the act may
    // change is read.
    void AtTheAct()
    {
        const int level = ActLevel(m_run->act);
        const QString name = UserOf(level);
        const std::unique_ptr<CIni> otherIni = OtherProgram();
        COtherProgramUsers other(*otherIni);
        switch (m_standing) {
        case EStanding::LoggedDown: {
            // The login of another main window.
            CDlgLogin login;
            login.SelectLevel(m_logDownTo);
            if (m_logDownTo > USER_LEVEL_MONITOR)
                login.SetPassword(UserOf(m_logDownTo) + "-pw");
            login.accept();
            EXPECT_EQ(theApp.GetUserLevel(), m_logDownTo);
            break;
        }
        case EStanding::Removed: other.Remove(name); break;
        case EStanding::Lowered: other.SetLevel(name, level - 1); break;
        case EStanding::NewPassword: other.SetPassword(name, "new-pw"); break;
        case EStanding::LevelPasswordChanged: other.SetLevelPassword(level, "other-level-pw"); break;
        default: break;
        }
        if (!m_before)
            m_before = State();
    }

    // Where the acts told the user why: boxes and their windows' own lines.
    QString Told() const { return m_boxes.texts.join(u'\n') + u'\n' + m_told; }

    // The lines of the history that record acts on meters (logins and logouts left out), and
    // whether it is there.
    static QStringList ActLines()
    {
        if (!QFileInfo::exists(theApp.GetHistoryPath()))
            return {QStringLiteral("(no history)")};
        std::vector<sUsmHistEntry> history;
        theApp.ReadHistory(history);
        QStringList lines;
        for (const sUsmHistEntry& entry : history)
            if (!entry.usm.isEmpty())
                lines << entry.usm + u'|' + entry.op + u'|' + entry.msg;
        return lines;
    }

    sActState State()
    {
        sActState s;
        s.writes = Count("writes");
        for (int archive = 1; archive <= 3; ++archive)
            s.archives << m_sim.Command(QStringLiteral("archive %1").arg(archive));
        s.history = ActLines();
        std::vector<sJbPw> users;
        theApp.ReadPasswords(users);
        for (const sJbPw& user : users)
            s.users << user.userName + u':' + QString::number(user.level) + u':' + user.passwordHash;
        // The history is read above: a fall to a lower level writes its logout line there.
        QDirIterator files(Path(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString name = QDir(Path("")).relativeFilePath(path);
            // What the acts are given to read (what they write beside it counts); the history,
            // read above.
            static const QStringList inputs = {"inputs/set.csv", "inputs/two.csv", "inputs/p.csv", "inputs/i.csv",
                                               "inputs/import.xml"};
            // Qt's file dialog keeps its own state beside the settings.
            if (name.startsWith("config-other/") || inputs.contains(name) || name == "config/QtProject.conf"
                || name.startsWith(QFileInfo(theApp.GetHistoryPath()).fileName()))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                s.files << name + u' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        s.files.sort();
        for (CUSM* meter : theApp.GetMeters()) {
            int classes = 0;
            for (int c = 0; c < REF_CLASS_COUNT; ++c)
                classes += meter->GetRefValues()->GetClass(c).empty ? 0 : 1;
            s.meters << Sprintf(u"%s(snr %d %g, %d reference classes)", meter->GetName(), meter->GetLimits().snrUsed ? 1 : 0,
                                meter->GetLimits().snrMinWarning, classes);
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()
                && (qobject_cast<CReportWnd*>(window) || qobject_cast<CDlgKennKorr*>(window)
                    || qobject_cast<CDlgVectorParam*>(window)))
                s.windows << QString::fromLatin1(window->metaObject()->className());
        }
        s.windows.sort();
        for (const QString& modal : m_opened)
            s.windows << modal;
        return s;
    }

    // The answers of the writes sent so far are in: a request queued now is answered after them.
    void WaitForAnswers()
    {
        const CMbRecordRef last = CMbRecordRef::NewWithEvent();
        m_meter->GetMaster()->QueueReadRegisters(200, 1, last.get(), 0, 0);
        ASSERT_TRUE(last->event->Wait(TEST_WAIT_MS));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The site's second meter, a TCP meter where nothing answers, with a reference class.
    void EnsureSecondMeter()
    {
        // The simulator's meter first, as a move may have left it otherwise.
        const std::vector<CUSM*>& meters = theApp.GetMeters();
        if (const auto at = std::find(meters.begin(), meters.end(), m_meter); at != meters.begin() && at != meters.end())
            theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), static_cast<int>(at - meters.begin()), 0);
        if (theApp.GetMeters().size() < 2) {
            sUsmSettings settings;
            settings.ipAddress = QStringLiteral("127.0.0.1");
            settings.tcpPort = 61;
            settings.ignoreSerialNumber = true;
            ASSERT_TRUE(theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, QStringLiteral("Nord-2"), 0, 0, false));
        }
        CUSM* second = theApp.GetMeters()[1];
        if (!second->GetRefValues()->GetClass(11).empty)
            return;
        CUsmValueStore& store = *second->GetValueStore();
        store.Init(20);
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            if (store.IsCyclicSlot(slot))
                store.Slot(slot).Push(slot == SLOT_VWK ? 1.0 : slot + 0.5);
        }
        second->GetRefValues()->Update();
    }
    CUSM* SecondMeter() const { return theApp.GetMeters()[1]; }

    // The main frame whose menu commands open the acts' windows.
    CMainFrame* Frame()
    {
        if (!m_frame)
            m_frame = new CMainFrame(nullptr, m_meter, 0);
        return m_frame;
    }
    // The newest top-level window of the kind that a command opened.
    template <typename Window>
    static Window* Opened()
    {
        Window* found = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<Window*>(window); w && w->isVisible())
                found = w;
        }
        return found;
    }

    // Modal dialogs go to the act that waits for them, file dialogs take the next path (and
    // are where the standing changes when the act says so), the writer runs to its end, and
    // others run as they would.
    int OnModal(QDialog& dialog)
    {
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            if (m_actAtFileDialog)
                AtTheAct();
            files->selectFile(m_nextFile);
            return int(QDialog::Accepted);
        }
        const QString kind = QString::fromLatin1(dialog.metaObject()->className());
        if (kind == "CDlgParWriter" || kind == "CDlgEditProt" || kind == "CDlgManagePasswords")
            m_opened << kind;
        if (m_onModal)
            return m_onModal(dialog);
        if (auto* writer = qobject_cast<CDlgParWriter*>(&dialog))
            return RunWriter(*writer);
        return dialog.exec();
    }

    void EndCase()
    {
        m_onModal = nullptr;
        m_actAtFileDialog = false;
        // The windows the acts opened on their own; deleting one may take another with it.
        QList<QPointer<QWidget>> opened;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CReportWnd*>(window) || qobject_cast<CDlgKennKorr*>(window))
                opened << window;
        }
        for (const QPointer<QWidget>& window : opened)
            delete window.data();
        m_grid.reset();
        m_logs.reset();
        m_raw.reset();
        delete m_dialog.data();
        delete m_frame.data();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The acts. Each opens its window as the user does, calls AtTheAct, then acts.

    void ValuesGrid()
    {
        m_list.title = "T";
        m_list.entries = {CListEntry(SELECTED_USM, s_catalogue->FindByMacro(m_meter, "Kv_R2"))};
        m_grid = std::make_unique<CGridValues>();
        m_grid->SetValueList(m_meter, &m_list);
        m_grid->show();
        m_grid->UpdateWriteAccess();
        ASSERT_TRUE(WaitUntil([&] {
            m_grid->Tick();
            return m_grid->GetItemText(1, VGC_VALUE) != "???";
        }));
        // Below its level the cell is locked.
        if (!m_grid->EditCell(1, VGC_VALUE))
            return;
        auto* editor = m_grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        AtTheAct();
        editor->setText(Number("1200"));
        m_grid->EndEditing();
    }

    void WorkflowPage()
    {
        CWorkflowBindings bindings(m_meter);
        const WorkflowMacroLookup lookup = [this](const QString& macro) { return s_catalogue->FindByMacro(m_meter, macro); };
        bindings.Bind({{BIND_INPUT, "Druck"}}, lookup);
        ASSERT_TRUE(WaitUntil([&] { return !bindings.Refresh().empty(); }));
        AtTheAct();
        bindings.WritePosted("Druck=" + QUrl::toPercentEncoding(Number("2.5")), lookup, nullptr);
        WaitForAnswers();
    }

    // Tools > Parametrise USM: a file of one row; the user's standing changes while the
    // writer is open.
    void ParametriseUsm()
    {
        m_nextFile = Path("inputs/set.csv");
        QFile file(m_nextFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFQuorval Configuration File\r\nKoordinate;Name;Wert;Einheit;Makro\r\nB-6;K-Faktor Richtung 2;"
                   + Number("1200").toUtf8() + ";Imp/m3;Kv_R2\r\n");
        file.close();
        m_onModal = [this](QDialog& dialog) {
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            AtTheAct();
            writer.OnOK();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            m_told = writer.GetStatusText() + u'\n' + writer.GetMissesText();
            return writer.result();
        };
        Frame()->OnCommand(CMD_WRITE_PARAMETERS);
        QFile errors(Path("inputs/prot_errors.csv"));
        if (errors.open(QIODevice::ReadOnly))
            m_told += u'\n' + QString::fromUtf8(errors.readAll());
    }

    // Tools > Curve correction: a window of three points, fitted, then written into one of
    // the meter's flow directions.
    CDlgKennKorr* OpenCurveWindow(const QString& points)
    {
        Frame()->OnCommand(CMD_CURVE_CORRECTION);
        CDlgKennKorr* window = Opened<CDlgKennKorr>();
        if (!window)
            return nullptr;
        m_nextFile = CurveWindowHelper::WritePoints(Path("inputs/" + points), THREE_POINTS);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        return window;
    }
    void CurvePolynomial()
    {
        CDlgKennKorr* window = OpenCurveWindow("p.csv");
        if (!window)
            return;
        CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        AtTheAct();
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R1);
    }
    void CurveInterpolation()
    {
        CDlgKennKorr* window = OpenCurveWindow("i.csv");
        if (!window)
            return;
        qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        // The error typed, then the curve shown: the window writes only the curve it shows.
        auto* grid = window->findChild<CGridKennKorr*>();
        grid->SetItemText(grid->GetFixedRowCount(), CGridKennKorr::COL_ERROR, Number("-0.5"));
        emit grid->endEdit(grid->GetFixedRowCount(), CGridKennKorr::COL_ERROR);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        AtTheAct();
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R2);
    }

    void VectorParametrisation()
    {
        Frame()->OnCommand(CMD_VECTOR_PARAM);
        m_dialog = Opened<CDlgVectorParam>();
        if (!m_dialog)
            return;
        FillIn("4711");
        EXPECT_TRUE(TypeInto(*m_dialog->GetWriteGrid(), WriteRow("PfadLaenge1"), Number("299.95")));
        AtTheAct();
        m_dialog->Button(CDlgVectorParam::IDC_WRITE)->click();
        m_told = m_dialog->GetStatusText() + u'\n'
                 + m_dialog->GetWriteGrid()->GetItemText(WriteRow("PfadLaenge1"), CGridVectorParam::COLUMN_COMMENT);
    }

    // Logs: a kind of the meter's logbooks shown, then its delete button.
    void DeleteOnLogs(int kind)
    {
        m_logs = std::make_unique<CLogsHost>();
        m_logs->meter = m_meter;
        m_logs->show();
        m_logs->m_view.OnMeterChanged(m_meter);
        m_logs->m_list.SelectKind(kind);
        ASSERT_EQ(m_logs->m_view.GetKind(), kind);
        ASSERT_TRUE(WaitUntil([&] { return !m_logs->m_view.GetGrid()->IsReading(); }, 30000));
        AtTheAct();
        m_logs->m_view.Delete();
        WaitForAnswers();
        ASSERT_TRUE(WaitUntil([&] { return !m_logs->m_view.GetGrid()->IsReading(); }, 30000));
    }
    void DeleteArchive() { DeleteOnLogs(LOG_KIND_PERIOD_ARCHIVE); }
    void DeleteHistory() { DeleteOnLogs(LOG_KIND_HISTORY); }

    // Settings > Manage passwords: mallory added as an Expert.
    void ManagePasswords()
    {
        m_onModal = [this](QDialog& dialog) {
            auto& passwords = static_cast<CDlgManagePasswords&>(dialog);
            CSparkGrid* grid = passwords.Grid();
            const int row = grid->GetRowCount() - 1;
            const std::pair<int, QString> cells[] = {{CDlgManagePasswords::COL_NAME, "mallory"},
                                                     {CDlgManagePasswords::COL_PASSWORD, "mallory-pw"},
                                                     {CDlgManagePasswords::COL_LEVEL, UserLevelName(USER_LEVEL_EXPERT)}};
            for (const auto& [column, text] : cells)
                grid->Model()->setData(grid->Model()->BodyIndex(row, column), text, Qt::EditRole);
            AtTheAct();
            passwords.accept();
            return passwords.result();
        };
        Frame()->OnCommand(CMD_MANAGE_PASSWORDS);
    }

    // Reports > User-defined reports > Report editor: a template of one line saved.
    void ReportEditor()
    {
        m_nextFile = Path("templates/acts.rpr");
        m_onModal = [this](QDialog& dialog) {
            auto& editor = static_cast<CDlgEditProt&>(dialog);
            editor.show();
            editor.AppendLine(QStringLiteral("Prüfung der Akte"));
            AtTheAct();
            editor.OnSave();
            return int(QDialog::Rejected);
        };
        Frame()->OnCommand(CMD_REPORT_EDITOR);
    }

    // USM settings with a meter chosen, as the user opens them.
    std::unique_ptr<CDlgUsmSettings> UsmSettings(CUSM* preselected)
    {
        auto dialog = std::make_unique<CDlgUsmSettings>(nullptr, preselected, &m_ports);
        dialog->show();
        return dialog;
    }
    void AddMeter()
    {
        auto dialog = UsmSettings(m_meter);
        const int rows = dialog->List()->GetItemCount();
        dialog->Button(CDlgUsmSettings::IDC_ADD)->click();
        // Below its level the button is locked.
        if (dialog->List()->GetItemCount() == rows)
            return;
        EnterTcp(*dialog, "127.0.0.2", "502");
        AtTheAct();
        dialog->accept();
    }
    void DeleteMeter()
    {
        auto dialog = UsmSettings(SecondMeter());
        AtTheAct();
        dialog->Button(CDlgUsmSettings::IDC_DELETE)->click();
    }
    void RenameMeter()
    {
        auto dialog = UsmSettings(SecondMeter());
        m_onModal = [this](QDialog& dialog) {
            auto& rename = static_cast<CDlgRenameUsm&>(dialog);
            rename.NameEdit()->setText(QStringLiteral("Süd"));
            AtTheAct();
            rename.accept();
            return rename.result();
        };
        dialog->Button(CDlgUsmSettings::IDC_RENAME)->click();
    }
    void MoveMeter()
    {
        auto dialog = UsmSettings(SecondMeter());
        AtTheAct();
        dialog->Button(CDlgUsmSettings::IDC_TOP)->click();
    }
    void ImportMeters()
    {
        theApp.SaveSiteFile(Path("inputs/import.xml"));
        QFile site(Path("inputs/import.xml"));
        ASSERT_TRUE(site.open(QIODevice::ReadWrite));
        QByteArray xml = site.readAll();
        xml.replace("<name>" + SecondMeter()->GetName().toUtf8() + "</name>", "<name>Importiert</name>");
        site.resize(0);
        site.write(xml);
        site.close();
        auto dialog = UsmSettings(m_meter);
        m_nextFile = Path("inputs/import.xml");
        // The standing changes while the file dialog is open.
        m_actAtFileDialog = true;
        dialog->Button(CDlgUsmSettings::IDC_IMPORT)->click();
        m_meter = theApp.FindUsm(QStringLiteral("Nord-1"));
    }
    void MeterLimits()
    {
        auto dialog = UsmSettings(SecondMeter());
        dialog->Tab()->TabStrip()->setCurrentIndex(1);
        CDlgUsmSettingsLimits* page = dialog->Tab()->LimitsPage();
        if (!page->UsedBox(3)->isChecked())
            page->UsedBox(3)->click();
        page->Edit(6)->setText("22,5"); // SNR warning
        AtTheAct();
        dialog->accept();
    }
    void ResetReferences()
    {
        auto dialog = UsmSettings(SecondMeter());
        dialog->Tab()->TabStrip()->setCurrentIndex(2);
        AtTheAct();
        dialog->Tab()->AdvancedPage()->ResetButton()->click();
    }

    // The parameter check's "create new cfg file": the standing changes while the meter's
    // parameters are read.
    void NewParameterFile()
    {
        m_onModal = [this](QDialog& dialog) {
            AtTheAct();
            return dialog.exec();
        };
        CParCheck* check = theApp.GetParCheck(m_meter);
        ASSERT_TRUE(check);
        // With an owner the read shows its progress.
        QWidget owner;
        RunParCheckCommand(&owner, m_meter, *check, PARCHECK_CMD_NEW_REFERENCE);
        ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    }

    // Raw data: Show header.
    void RawHeader()
    {
        m_raw = std::make_unique<CRawDataPanel>();
        m_raw->show();
        AtTheAct();
        m_raw->OnButton(IDP_SHOW_HEADER);
    }

    // The writer dialog starts and runs to its end.
    static int RunWriter(CDlgParWriter& writer)
    {
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        return writer.result();
    }

    // The act's own number, or the one a test types in its place.
    QString Number(const char* own) const { return m_number.isEmpty() ? QString::fromLatin1(own) : m_number; }

    const sActRun* m_run = nullptr;
    EStanding m_standing = EStanding::AtItsLevel;
    std::optional<sActState> m_before;
    QString m_told;
    QString m_number;
    int m_logDownTo = USER_LEVEL_MONITOR; // where a log-down goes
    QString m_nextFile;
    QStringList m_opened; // the modal windows of menu commands that ran
    std::function<int(QDialog&)> m_onModal;
    bool m_actAtFileDialog = false;
    QPointer<CMainFrame> m_frame;
    std::unique_ptr<CGridValues> m_grid;
    std::unique_ptr<CLogsHost> m_logs;
    std::unique_ptr<CRawDataPanel> m_raw;
    std::vector<sSerialPortItem> m_ports;
    sValueList m_list;
};

// One run of each act; a window that offers several acts runs each. Import replaces the
// site's meters and comes last.
inline const ActsSimTest::sActRun ActsSimTest::ACT_RUNS[] = {
    {"values grid", EAct::WriteValue, &ActsSimTest::ValuesGrid, LOCKS_ON_LOG_DOWN},
    {"workflow page", EAct::WriteValue, &ActsSimTest::WorkflowPage, LOCKS_ON_LOG_DOWN},
    {"Parametrise USM", EAct::ParametriseUsm, &ActsSimTest::ParametriseUsm, TELLS},
    {"curve correction R1", EAct::CurveCorrection, &ActsSimTest::CurvePolynomial, TELLS},
    {"curve correction R2", EAct::CurveCorrection, &ActsSimTest::CurveInterpolation, TELLS},
    {"vector parametrisation", EAct::VectorParametrisation, &ActsSimTest::VectorParametrisation, TELLS},
    {"archive delete", EAct::ArchiveDelete, &ActsSimTest::DeleteArchive, TELLS},
    {"USM history delete", EAct::HistoryDelete, &ActsSimTest::DeleteHistory, TELLS},
    {"Manage passwords", EAct::ManagePasswords, &ActsSimTest::ManagePasswords, TELLS},
    {"report editor", EAct::ReportEditor, &ActsSimTest::ReportEditor, TELLS},
    {"USM settings: Add", EAct::SiteMeters, &ActsSimTest::AddMeter, LOCKS_BELOW},
    {"USM settings: Delete", EAct::SiteMeters, &ActsSimTest::DeleteMeter, LOCKS_BELOW},
    {"USM settings: Rename", EAct::SiteMeters, &ActsSimTest::RenameMeter, LOCKS_BELOW},
    {"USM settings: move", EAct::SiteMeters, &ActsSimTest::MoveMeter, LOCKS_BELOW},
    {"USM settings: limits", EAct::MeterLimits, &ActsSimTest::MeterLimits, LOCKS_BELOW},
    {"USM settings: reset reference database", EAct::ReferenceReset, &ActsSimTest::ResetReferences, LOCKS_BELOW},
    {"create new cfg file", EAct::NewParameterFile, &ActsSimTest::NewParameterFile, TELLS},
    {"Show header", EAct::RawHeader, &ActsSimTest::RawHeader, TELLS},
    {"USM settings: Import", EAct::SiteMeters, &ActsSimTest::ImportMeters, LOCKS_BELOW},
};
