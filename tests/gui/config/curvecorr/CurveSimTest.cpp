// The curve-correction window against the simulator: the correction written in both
// directions and both methods, read back with the simulator's "get", a write cut mid-way,
// and a curve report from the shipped template with the window's chart and points.
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/ParProt.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"
#include "support/UrlCatcher.h"
#include "CurveWindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstring>

namespace {

// Registers of version 150.
constexpr int QKL_KORR = 600, PKM2_R1 = 602, PK0_R1 = 606, PK1_R1 = 608, CALIB_UNIT_FLOW = 1022, LI_FLOW_R20 = 688,
              LI_ERROR_R20 = 690, LI_FLOW_R22 = 696, LI_FLOW_R23 = 700, LI_ERROR_R211 = 734;

class CurveSimTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        ParSimTest::SetUp();
        CurveWindowHelper::ResetSettings();
    }

    void TearDown() override
    {
        m_helper.reset();
        ParSimTest::TearDown();
    }

    int Register(int address) { return static_cast<int>(Count(qPrintable(QStringLiteral("get 1 %1").arg(address)))); }
    float Float(int address)
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(Register(address)) | (std::uint32_t(Register(address + 1)) << 16);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // The writer starts and runs to its end.
    static int RunWriter(QDialog& dialog)
    {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] { return !writer.IsWriting(); }));
        EXPECT_TRUE(writer.WasCompleted());
        return writer.result();
    }

    std::unique_ptr<CurveWindowHelper> m_helper = std::make_unique<CurveWindowHelper>();
};

const QString FIVE_POINTS = QStringLiteral("100 m3/h;-0,5\n500 m3/h;0,2\n1000 m3/h;0,4\n2000 m3/h;0,1\n4000 m3/h;-0,2\n");

TEST_F(CurveSimTest, PolynomialIntoDirectionOneAndInterpolationIntoDirectionTwo)
{
    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    CDlgKennKorr* window = m_helper->Open(m_meter);
    m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), THREE_POINTS), RunWriter);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    const long long writes = Count("writes");
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R1);
    EXPECT_EQ(Count("writes"), writes + 7);
    EXPECT_EQ(Register(CALIB_UNIT_FLOW), 0); // m3/h
    EXPECT_EQ(Register(QKL_KORR), 1);        // POLYNOM
    EXPECT_FLOAT_EQ(Float(PK0_R1), 0.486885f);
    EXPECT_FLOAT_EQ(Float(PK1_R1), -9.75410e-04f);

    // Interpolation in acfh: the grid's texts go into direction 2, the rest of the twelve
    // pairs as 0.
    qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
    qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("a.csv"), "3500 acfh;-0,5\n9000 acfh;0,25\n20000 acfh;0,1\n"),
                          RunWriter);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    ASSERT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R2)->isEnabled());
    SetFloat(LI_FLOW_R23, 77.0f);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R2);
    EXPECT_EQ(Count("writes"), writes + 7 + 26);
    EXPECT_EQ(Register(CALIB_UNIT_FLOW), 1); // acfh
    EXPECT_EQ(Register(QKL_KORR), 2);        // Lin. Interpolation
    EXPECT_FLOAT_EQ(Float(LI_FLOW_R20), 3500.0f);
    EXPECT_FLOAT_EQ(Float(LI_ERROR_R20), -0.5f);
    EXPECT_FLOAT_EQ(Float(LI_FLOW_R22), 20000.0f);
    EXPECT_FLOAT_EQ(Float(LI_FLOW_R23), 0.0f);
    EXPECT_FLOAT_EQ(Float(LI_ERROR_R211), 0.0f);
}

// The link is cut after two of the seven values and stays down, every failure answered
// Ignore: the meter corrects with the new method and its old coefficients, and the window
// says so, naming the values it did not take.
TEST_F(CurveSimTest, AWriteCutMidWaySaysTheMeterHoldsAMixedCurve)
{
    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    CDlgKennKorr* window = m_helper->Open(m_meter);
    m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), THREE_POINTS));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    const long long start = Count("writes");
    bool cut = false;
    m_helper->AnswerFiles({}, [&](QDialog& dialog) {
        auto& writer = static_cast<CDlgParWriter&>(dialog);
        // The switch closes behind the writer's back: the first value is refused, which holds
        // the writer until the simulator answers slowly enough to be cut.
        EXPECT_EQ(m_sim.Command("calswitch 1 closed"), "ok");
        writer.OnOK();
        EXPECT_TRUE(WaitUntil([&] {
            // The third value is taken by the meter, whose answer the cut loses.
            if (!cut && Count("writes") == start + 4) {
                EXPECT_EQ(m_sim.Command("close"), "ok");
                cut = true;
            }
            return !writer.IsWriting();
        }));
        return writer.result();
    });
    m_boxes.onBox = [&] {
        if (m_boxes.texts.size() == 1) {
            m_sim.Command("calswitch 1 open");
            m_sim.Command("reply 1000");
            return IDRETRY;
        }
        return IDIGNORE;
    };
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R1);
    m_boxes.onBox = nullptr;
    ASSERT_TRUE(cut);

    // The refusal, the lost answer, the four never sent, and the window's word.
    ASSERT_EQ(m_boxes.texts.size(), 7) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(m_boxes.texts[6],
              "Die Korrektur wurde nur zum Teil in den USM geschrieben: Er hält jetzt eine Kennlinie aus neuen und alten "
              "Werten.\n\nNicht geschrieben: Polynomkoeffizient a-1 Richtung 1 (PKm1_R1), Polynomkoeffizient a0 Richtung 1 "
              "(PK0_R1), Polynomkoeffizient a1 Richtung 1 (PK1_R1), Polynomkoeffizient a2 Richtung 1 (PK2_R1)\n\n"
              "Ungewiss, der USM hat nicht geantwortet und kann den Wert übernommen haben: Polynomkoeffizient a-2 "
              "Richtung 1 (PKm2_R1)");
    EXPECT_EQ(m_boxes.types[6], unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Register(QKL_KORR), 1); // POLYNOM
    EXPECT_FLOAT_EQ(Float(PK0_R1), 0.0f);
    EXPECT_FLOAT_EQ(Float(PK1_R1), 0.0f);
    // The history: the two acknowledged, and the one without an answer marked as such.
    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList lines;
    for (const sUsmHistEntry& entry : history)
        if (entry.msg.contains("Kennlinienkorrektur"))
            lines << entry.msg.section(u'(', 1, 1).section(u')', 0, 0)
                         + (entry.msg.endsWith(" (vom USM nicht bestätigt)") ? " unconfirmed" : "");
    EXPECT_EQ(lines, QStringList({"CalibUnitFlow", "QKLKorr", "PKm2_R1 unconfirmed"}));
}

// After the fit the points or the terms change: R1 and the report are refused, with the
// reason, until a fit of what the window shows exists; Save takes the points as shown. Then
// the meter holds the coefficients the window shows, read back.
TEST_F(CurveSimTest, OnlyTheFitOfWhatTheWindowShowsIsWrittenOrReported)
{
    ASSERT_EQ(m_sim.Command("calswitch 1 open"), "ok");
    const QString outdated = "Punkte oder Terme seit dem letzten Fit geändert: vor Übertragen und Protokoll neu anpassen";
    const auto type = [](CGridKennKorr* grid, int row, int column, const QString& text) {
        grid->SetItemText(row, column, text);
        emit grid->endEdit(row, column);
    };
    const auto entryRow = [](CGridKennKorr* grid) { return grid->GetRowCount() - 1; };
    const struct
    {
        const char* what;
        std::function<void(CGridKennKorr*, CDlgKennKorr*)> change;
        QString fitRefusal; // the box of a Fit that cannot read the rows; empty: it fits
        QStringList saved;  // the point file Save writes after the change
    } cases[] = {
        // The steps a user took: -5 typed into the entry row, cleared again, a2 unticked.
        {"a flow typed and cleared, a term unticked",
         [&](CGridKennKorr* grid, CDlgKennKorr* window) {
             const int row = entryRow(grid);
             type(grid, row, CGridKennKorr::COL_M3H, "-5");
             EXPECT_EQ(window->GetWarning(), "Durchluss <=0 wird ignoriert");
             type(grid, row, CGridKennKorr::COL_M3H, "");
             EXPECT_EQ(window->GetWarning(), "Zeile 6: Durchfluss und Fehler müssen Zahlen sein");
             CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
         },
         "Zeile 6: Durchfluss und Fehler müssen Zahlen sein", {}},
        {"a term unticked", [](CGridKennKorr*, CDlgKennKorr* window) { CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1}); },
         {}, {"100 m3/h;-0,5", "500 m3/h;0,2", "1000 m3/h;0,4", "2000 m3/h;0,1", "4000 m3/h;-0,2"}},
        {"a term ticked",
         [](CGridKennKorr*, CDlgKennKorr* window) { CurveWindowHelper::SetTerms(window, {TERM_AM1, TERM_A0, TERM_A1, TERM_A2}); },
         {}, {"100 m3/h;-0,5", "500 m3/h;0,2", "1000 m3/h;0,4", "2000 m3/h;0,1", "4000 m3/h;-0,2"}},
        {"a point added",
         [&](CGridKennKorr* grid, CDlgKennKorr*) {
             const int row = entryRow(grid);
             type(grid, row, CGridKennKorr::COL_M3H, "3000");
             type(grid, row, CGridKennKorr::COL_ERROR, "0,3");
         },
         {}, {"100 m3/h;-0,5", "500 m3/h;0,2", "1000 m3/h;0,4", "2000 m3/h;0,1", "3000 m3/h;0,3", "4000 m3/h;-0,2"}},
        {"an error edited", [&](CGridKennKorr* grid, CDlgKennKorr*) { type(grid, 2, CGridKennKorr::COL_ERROR, "0,25"); },
         {}, {"100 m3/h;-0,5", "500 m3/h;0,25", "1000 m3/h;0,4", "2000 m3/h;0,1", "4000 m3/h;-0,2"}},
        {"a point deleted",
         [](CGridKennKorr* grid, CDlgKennKorr*) {
             grid->setFocus();
             grid->selectRow(2 - grid->GetFixedRowCount());
             QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QCoreApplication::sendEvent(grid, &del);
         },
         {}, {"100 m3/h;-0,5", "1000 m3/h;0,4", "2000 m3/h;0,1", "4000 m3/h;-0,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_helper = std::make_unique<CurveWindowHelper>();
        CDlgKennKorr* window = m_helper->Open(m_meter);
        CGridKennKorr* grid = window->GetGrid();
        m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), FIVE_POINTS));
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1, TERM_A2});
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        ASSERT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());
        c.change(grid, window);

        // Neither button takes the fit shown, and the acts themselves refuse it.
        for (int id : {CDlgKennKorr::IDC_COPY_R1, CDlgKennKorr::IDC_COPY_R2, CDlgKennKorr::IDC_REPORT})
            EXPECT_FALSE(FindCtrl(window, id)->isEnabled()) << id;
        if (c.fitRefusal.isEmpty()) {
            EXPECT_EQ(window->GetWarning(), outdated);
        }
        QStringList dialogs;
        m_helper->AnswerFiles(Path("saved.csv"), [&](QDialog& dialog) {
            dialogs << dialog.metaObject()->className();
            return RunWriter(dialog);
        });
        SetFloat(PKM2_R1, 77.0f);
        const long long writes = Count("writes");
        m_boxes.texts.clear();
        window->CopyToMeter(1);
        EXPECT_EQ(Count("writes"), writes);
        EXPECT_FLOAT_EQ(Float(PKM2_R1), 77.0f);
        bool menu = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menu = true;
                popup->close();
            }
        });
        window->OnReport();
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu);
        EXPECT_EQ(m_boxes.texts, QStringList({outdated, outdated}));
        EXPECT_EQ(dialogs, QStringList());

        // Save takes the points as they stand.
        if (!c.saved.isEmpty()) {
            QFile::remove(Path("saved.csv"));
            CurveWindowHelper::Click(window, CDlgKennKorr::IDC_SAVE);
            QString text;
            ASSERT_EQ(ReadPointFile(Path("saved.csv"), text), EPointText::Read);
            EXPECT_EQ(text, c.saved.join(u'\n') + u'\n');
        }

        // Fit names the row it cannot read; with it gone, it fits what is shown.
        m_boxes.texts.clear();
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        if (!c.fitRefusal.isEmpty()) {
            EXPECT_EQ(m_boxes.texts, QStringList{c.fitRefusal});
            EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());
            grid->setFocus();
            grid->selectRow(entryRow(grid) - 1 - grid->GetFixedRowCount());
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(grid, &del);
            CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        }
        EXPECT_EQ(window->GetWarning(), "");
        ASSERT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_COPY_R1);
        EXPECT_EQ(dialogs, QStringList{"CDlgParWriter"});
        EXPECT_EQ(Count("writes"), writes + 7);
        for (int t = 0; t < TERM_COUNT; ++t) {
            const QString shown = CurveWindowHelper::Field(window, CDlgKennKorr::IDC_COEFFICIENTS[t]).replace(u',', u'.');
            EXPECT_FLOAT_EQ(Float(PKM2_R1 + 2 * t), shown.toFloat()) << t << " " << shown.toStdString();
        }
    }
}

TEST_F(CurveSimTest, CurveReportWithTheWindowsChartAndPoints)
{
    CDlgKennKorr* window = m_helper->Open(m_meter);
    m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), THREE_POINTS));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::SetTerms(window, {TERM_A0});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);

    const QString pdf = Path("Kurve.pdf");
    m_helper->AnswerFiles(pdf, [](QDialog& dialog) {
        if (auto* questions = qobject_cast<CUsrPdfDlg*>(&dialog)) {
            qobject_cast<QLineEdit*>(FindCtrl(questions, 9000))->setText("P7");
            questions->accept();
            return questions->result();
        }
        return dialog.exec(); // the read's progress
    });
    CUrlCatcher opened;
    CParProt().RunTemplateReport(window, m_meter, QStringLiteral(QV_PROGRAM_DATA "/rpr_kk_de/Kennlinienkorrektur.rpr"),
                                 window);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), pdf);
    const QString text = pdftools::Text(pdf).simplified();
    EXPECT_TRUE(text.contains("a0 = -3,33333e-02")) << text.toStdString();
    EXPECT_TRUE(text.contains("Prüfstand: P7 Prüfer:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Q = 100 m3/h (3531,47 acfh) f = -0,50 % fkorr = -0,53 %")) << text.toStdString();
    EXPECT_TRUE(text.contains("Q = 1000 m3/h (35314,7 acfh) f = 0,40 % fkorr = 0,37 %")) << text.toStdString();
    EXPECT_FALSE(text.contains("Q = 0 m3/h")) << text.toStdString(); // three rows, no more
    QStringList sizes;
    for (const pdftools::sImageEntry& image : pdftools::Images(pdf))
        if (image.type == "image")
            sizes << QStringLiteral("%1x%2").arg(image.width).arg(image.height);
    EXPECT_EQ(sizes, QStringList({"240x80", "720x540"}));
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(" | ").toStdString();
}

} // namespace
