// Every writer against the simulator, asked when it writes: a window opened by a user of its
// level writes nothing once the user logged down, and a number the meter cannot hold as typed
// is refused by each writer with its reason, while the float's largest normal number is
// taken. The simulator's count of writes tells what reached the wire, the history what was
// recorded, and the registers read back what the meter holds.
#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/config/workflow/WorkflowBindings.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/Format.h"
#include "core/tables/lists/ValueList.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"
#include "curvecorr/CurveWindowTestSupport.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "gui/tables/grid/GridValues.h"
#include "vectorparam/VectorParamTestSupport.h"

#include <QLineEdit>
#include <QUrl>
#include <functional>
#include <memory>

namespace {

// Registers of version 150.
constexpr int KV_R2 = 1118, DRUCK = 500, LI_ERROR_R20 = 690, PFADLAENGE1 = 2120;

// One try of a writer: logged down to a level after its window opened (-1: not), with a
// number typed in place of its own value (empty: its own).
struct sTry
{
    int logDownTo = -1;
    QString number;
};

class WritersSimTest : public VectorParamSimTest
{
protected:
    void SetUp() override
    {
        VectorParamSimTest::SetUp();
        if (HasFatalFailure())
            return;
        CurveWindowHelper::ResetSettings();
        SwitchOpen(true);
        // Yes to replacing the meter's values, OK to writing without a blacklist.
        m_boxes.onBox = [this] { return (m_boxes.types.last() & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; };
    }

    void TearDown() override
    {
        m_boxes.onBox = nullptr;
        m_curves.reset();
        m_grid.reset();
        VectorParamSimTest::TearDown();
    }

    // Where a writer told the user why: its boxes, its status and its grids' comments.
    QString Told() const { return m_boxes.texts.join(u'\n') + u'\n' + m_told; }

    // The lines of the history that record writes (logins and logouts left out).
    static QStringList WriteLines()
    {
        std::vector<sUsmHistEntry> history;
        AppCore()->ReadHistory(history);
        QStringList lines;
        for (const sUsmHistEntry& entry : history)
            if (!entry.usm.isEmpty())
                lines << entry.msg;
        return lines;
    }

    void LogDown(const sTry& t)
    {
        if (t.logDownTo >= 0)
            theApp.SetUser(t.logDownTo, {});
    }

    // The writer's own value, or the number tried.
    static QString Value(const sTry& t, const char* own) { return t.number.isEmpty() ? QString::fromLatin1(own) : t.number; }

    // Curve correction, interpolation into direction 2: the error of the first point.
    void CurveInterpolation(const sTry& t)
    {
        CDlgKennKorr* window = m_curves->Open(m_meter);
        qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
        m_curves->AnswerFiles(CurveWindowHelper::WritePoints(Path("i.csv"), THREE_POINTS), RunWriter);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        auto* grid = window->findChild<CGridKennKorr*>();
        grid->SetItemText(grid->GetFixedRowCount(), CGridKennKorr::COL_ERROR, Value(t, "-0.5"));
        LogDown(t);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R2);
    }

    // Curve correction, the fitted polynomial into direction 1.
    void CurvePolynomial(const sTry& t)
    {
        CDlgKennKorr* window = m_curves->Open(m_meter);
        m_curves->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), THREE_POINTS), RunWriter);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        LogDown(t);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R1);
    }

    void VectorParametrisation(const sTry& t)
    {
        AnswerWriter();
        delete m_dialog.data();
        CDlgVectorParam* dialog = Open();
        FillIn("4711");
        EXPECT_TRUE(TypeInto(*dialog->GetWriteGrid(), WriteRow("PfadLaenge1"), Value(t, "299.95")));
        LogDown(t);
        dialog->Button(CDlgVectorParam::IDC_WRITE)->click();
        m_told = dialog->GetStatusText() + u'\n'
                 + dialog->GetWriteGrid()->GetItemText(WriteRow("PfadLaenge1"), CGridVectorParam::COLUMN_COMMENT);
    }

    // Parametrise USM: a file of one row; the user logs down while the writer is open.
    void ParametriseUsm(const sTry& t)
    {
        const QString path = Path("set.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFQuorval Configuration File\r\nKoordinate;Name;Wert;Einheit;Makro\r\nB-6;K-Faktor Richtung 2;"
                   + Value(t, "1200").toUtf8() + ";Imp/m3;Kv_R2\r\n");
        file.close();
        SetModalResponder([&](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            auto& writer = static_cast<CDlgParWriter&>(dialog);
            LogDown(t);
            writer.OnOK();
            EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
            m_told = writer.GetStatusText();
            return writer.result();
        });
        CDlgParWriter writer(nullptr, m_meter);
        writer.DoModal();
        QFile errors(Path("prot_errors.csv"));
        if (errors.open(QIODevice::ReadOnly))
            m_told += u'\n' + QString::fromUtf8(errors.readAll());
    }

    // The values grid: the user logs down while the cell is being edited.
    void ValuesGrid(const sTry& t)
    {
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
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
        ASSERT_TRUE(m_grid->EditCell(1, VGC_VALUE));
        auto* editor = m_grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        LogDown(t);
        editor->setText(Value(t, "1200"));
        m_grid->EndEditing();
        WaitForAnswers();
    }

    // A workflow page's form: the user logs down while the page is shown.
    void WorkflowPage(const sTry& t)
    {
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
        CWorkflowBindings bindings(m_meter);
        const WorkflowMacroLookup lookup = [this](const QString& macro) { return s_catalogue->FindByMacro(m_meter, macro); };
        bindings.Bind({{BIND_INPUT, "Druck"}}, lookup);
        ASSERT_TRUE(WaitUntil([&] { return !bindings.Refresh().empty(); }));
        LogDown(t);
        bindings.WritePosted("Druck=" + QUrl::toPercentEncoding(Value(t, "2.5")), lookup, nullptr);
        WaitForAnswers();
    }

    // Writes of the grid and the page are heard after they return: a request queued now is
    // answered after them.
    void WaitForAnswers()
    {
        const CMbRecordRef last = CMbRecordRef::NewWithEvent();
        m_meter->GetMaster()->QueueReadRegisters(200, 1, last.get(), 0, 0);
        ASSERT_TRUE(last->event->Wait(TEST_WAIT_MS));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The writer dialog starts and runs to its end.
    static int RunWriter(QDialog& dialog)
    {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        return writer.result();
    }

public:
    using Writer = void (WritersSimTest::*)(const sTry&);
    struct sWriter
    {
        const char* name;
        Writer run;
        int level;      // the level that opens it
        int address;    // the float register of the number it writes, -1: none
        int writes;     // the requests of one whole write
        bool saysLevel; // a window that names the level it needs (the grid and the page lock)
    };
    static const sWriter WRITERS[];

protected:

    // Runs the writer from a fresh start; returns the writes the simulator took.
    long long Run(const sWriter& writer, const sTry& t)
    {
        m_curves = std::make_unique<CurveWindowHelper>();
        m_grid.reset();
        m_boxes.texts.clear();
        m_told.clear();
        theApp.SetUser(writer.level, {});
        const long long before = Count("writes");
        (this->*writer.run)(t);
        return Count("writes") - before;
    }

    std::unique_ptr<CurveWindowHelper> m_curves;
    std::unique_ptr<CGridValues> m_grid;
    sValueList m_list;
    QString m_told;
};

const WritersSimTest::sWriter WritersSimTest::WRITERS[] = {
    {"curve correction R1", &WritersSimTest::CurvePolynomial, USER_LEVEL_EXPERT, -1, 7, true},
    {"curve correction R2", &WritersSimTest::CurveInterpolation, USER_LEVEL_EXPERT, LI_ERROR_R20, 26, true},
    {"vector parametrisation", &WritersSimTest::VectorParametrisation, USER_LEVEL_EXPERT, PFADLAENGE1, 13, true},
    {"Parametrise USM", &WritersSimTest::ParametriseUsm, USER_LEVEL_CONFIGURATOR, KV_R2, 1, true},
    {"values grid", &WritersSimTest::ValuesGrid, USER_LEVEL_CONFIGURATOR, KV_R2, 1, false},
    {"workflow page", &WritersSimTest::WorkflowPage, USER_LEVEL_CONFIGURATOR, DRUCK, 1, false},
};

TEST_F(WritersSimTest, AWriterOpenedAtItsLevelWritesNothingOnceTheUserLoggedDown)
{
    for (const sWriter& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        // Opened and used at its level, it writes.
        const QStringList history = WriteLines();
        EXPECT_GT(Run(writer, {}), 0);
        EXPECT_GT(WriteLines().size(), history.size());
        for (int level : {USER_LEVEL_OPERATOR, USER_LEVEL_MONITOR}) {
            SCOPED_TRACE(level);
            const QStringList before = WriteLines();
            EXPECT_EQ(Run(writer, {level, {}}), 0);
            EXPECT_EQ(WriteLines().mid(before.size()), QStringList());
            // The windows say why; the grid and the page are locked where the level is too low.
            if (writer.saysLevel) {
                EXPECT_TRUE(Told().contains(Sprintf(LoadLangString(IDS_WRITE_LEVEL_TOO_LOW),
                                                    UserLevelName(writer.level), UserLevelName(level))))
                    << Told().toStdString();
            }
        }
    }
}

TEST_F(WritersSimTest, ANumberTheMeterCannotHoldIsRefusedByEveryWriterWithItsReason)
{
    const struct
    {
        const char* number;
        unsigned reason;
    } numbers[] = {
        {"1e39", IDS_WRITE_NUMBER_OVERFLOW}, {"1e-50", IDS_WRITE_NUMBER_UNDERFLOW}, {"nan", IDS_WRITE_NUMBER_NAN},
        {"inf", IDS_WRITE_NUMBER_INFINITE},  {"0x1p4", IDS_WRITE_NUMBER_HEX},
    };
    for (const sWriter& writer : WRITERS) {
        if (writer.address < 0)
            continue;
        SCOPED_TRACE(writer.name);
        const float held = Float(writer.address);
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.number);
            const QStringList before = WriteLines();
            EXPECT_EQ(Run(writer, {-1, QString::fromLatin1(n.number)}), 0);
            EXPECT_EQ(WriteLines().mid(before.size()), QStringList());
            EXPECT_FLOAT_EQ(Float(writer.address), held);
            EXPECT_TRUE(Told().contains(LoadLangString(n.reason).section(u'%', 0, 0))) << Told().toStdString();
        }
        // The largest normal float is taken as typed.
        const QStringList before = WriteLines();
        EXPECT_EQ(Run(writer, {-1, QStringLiteral("3.4e38")}), writer.writes);
        EXPECT_FLOAT_EQ(Float(writer.address), 3.4e38f);
        const QStringList added = WriteLines().mid(before.size());
        EXPECT_EQ(added.size(), writer.writes);
        EXPECT_EQ(added.filter("neuer Wert: 3.4e38").size(), 1) << added.join(u'\n').toStdString();
    }
}

} // namespace
