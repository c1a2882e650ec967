// The curve-correction window with meters fed directly: point files, the fit and what it
// shows, warnings, grid columns and editing, the chart's series and axes, the window state.
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/widgets/AppMessage.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"
#include "support/TestWait.h"
#include "CurveWindowTestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QSet>
#include <QImage>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>
#include <qcustomplot.h>

namespace {

class DlgKennKorrTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        CurveWindowHelper::ResetSettings();
        m_nord = AddMeter("Nord", 150);
        m_alt = AddMeter("Alt", 145);
    }

    void TearDown() override
    {
        m_helper.reset();
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        MeterTest::TearDown();
    }

    CUSM* AddMeter(const QString& name, int version)
    {
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, name, 0, 0, false);
        meter->SetMatrixVersion(version);
        return meter;
    }

    // Loads the points into the window through its Load button.
    void Load(CDlgKennKorr* window, const QString& text, const QString& name = QStringLiteral("p.csv"))
    {
        m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path(name), text));
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    }

    static QStringList GridColumn(const CGridKennKorr* grid, int column)
    {
        QStringList texts;
        for (int row = 1; row < grid->GetRowCount(); ++row)
            texts << grid->GetItemText(row, column);
        return texts;
    }

    std::unique_ptr<CurveWindowHelper> m_helper = std::make_unique<CurveWindowHelper>();
    CUSM* m_nord = nullptr;
    CUSM* m_alt = nullptr;
};

TEST_F(DlgKennKorrTest, LoadedPointsFitAndShowTheirResults)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    EXPECT_EQ(window->windowTitle(), "Kennlinienkorrektur - Quorvalent");
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_SAVE)->isEnabled());
    Load(window, "1000 m3/h;0,4\n100 m3/h;-0,5\n500 m3/h;0,2\n");
    CGridKennKorr* grid = window->GetGrid();
    EXPECT_EQ(GridColumn(grid, CGridKennKorr::COL_M3H), QStringList({" 100", " 500", " 1000", ""}));
    EXPECT_EQ(GridColumn(grid, CGridKennKorr::COL_ACFH), QStringList({" 3531,47", " 17657,3", " 35314,7", ""}));
    EXPECT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_SAVE)->isEnabled());
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());

    CurveWindowHelper::SetTerms(window, {TERM_A0});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_COEFFICIENTS[TERM_A0]), "-3,33333e-02");
    EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_COEFFICIENTS[TERM_A1]), "0,00000e+00");
    EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_CHI), "0,446667");
    EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_WME), "0,18");
    auto* status = qobject_cast<QLabel*>(FindCtrl(window, CDlgKennKorr::IDC_STATUS));
    EXPECT_TRUE(status->text().startsWith("Convergence")) << status->text().toStdString();
    EXPECT_EQ(status->palette().color(QPalette::WindowText), ToQColor(CDlgKennKorr::STATUS_OK_COLOUR));
    EXPECT_EQ(GridColumn(grid, CGridKennKorr::COL_CORRECTED), QStringList({"-0,53", " 0,17", " 0,37", ""}));
    for (int id : {CDlgKennKorr::IDC_COPY_R1, CDlgKennKorr::IDC_COPY_R2, CDlgKennKorr::IDC_REPORT})
        EXPECT_TRUE(FindCtrl(window, id)->isEnabled()) << id;
    EXPECT_EQ(window->GetPointCount(), 3);
    EXPECT_EQ(window->GetReportItem("qm3ph", 2), "1000");
    EXPECT_DOUBLE_EQ(window->GetChart()->GetAxes().flowMax, 1500);

    // No term: the solver says why, in red, and nothing may be copied.
    CurveWindowHelper::SetTerms(window, {});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    EXPECT_EQ(status->text(), "No free parameters");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), ToQColor(CDlgKennKorr::STATUS_FAILED_COLOUR));
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());

    // The chart's picture for reports has exactly the size asked for.
    const QString png = Path("chart.png");
    ASSERT_TRUE(window->ExportChartImage(png, 720, 540));
    EXPECT_EQ(QImage(png).size(), QSize(720, 540));
}

// A file that is refused leaves the window as it was: the grid its rows, and the fit run
// before it its result, its status and what may be copied.
TEST_F(DlgKennKorrTest, RejectedAndUnreadableFilesKeepTheGridAndTheFit)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    CurveWindowHelper::SetTerms(window, {TERM_A0});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    const auto fit = [window] {
        QStringList seen;
        const int fields[] = {CDlgKennKorr::IDC_COEFFICIENTS[TERM_A0], CDlgKennKorr::IDC_CHI, CDlgKennKorr::IDC_WME,
                              CDlgKennKorr::IDC_STATUS};
        for (int id : fields)
            seen << CurveWindowHelper::Field(window, id);
        seen << GridColumn(window->GetGrid(), CGridKennKorr::COL_CORRECTED);
        for (int id : {CDlgKennKorr::IDC_COPY_R1, CDlgKennKorr::IDC_COPY_R2, CDlgKennKorr::IDC_REPORT})
            seen << (FindCtrl(window, id)->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        return seen;
    };
    const QStringList fitted = fit();
    ASSERT_TRUE(fitted.contains(QStringLiteral("enabled"))) << fitted.join(u'|').toStdString();
    ASSERT_FALSE(fitted[0].isEmpty());
    // 120 points, cut in the middle of the 62nd.
    QByteArray points;
    for (int i = 1; i <= 120; ++i)
        points += QByteArray::number(i * 10) + " m3/h;0,25\n";
    const struct
    {
        const char* what;
        QByteArray bytes; // in the code page, without a byte-order mark
        QString message;  // %1: the path
    } cases[] = {
        {"a line of no form", "12,5 m3/h;0,3\n\n", "File %1 ungültig"},
        {"no points", "", "Die Datei %1 enthält keine Punkte."},
        {"cut", points.left(points.indexOf("620 m3/h") + 5),
         "Die Datei %1 endet mitten in einer Zeile. Die Punkte wurden nicht geladen."},
        // The size kept, zeros after line 61, as a crash can leave it.
        {"zero tail", points.left(points.indexOf("620 m3/h")).leftJustified(points.size(), '\0'),
         "Die Datei %1 ist beschädigt: Sie enthält Nullbytes, wie sie ein Absturz beim Schreiben hinterlassen kann. "
         "Die Punkte wurden nicht geladen."},
        {"far too large", points.repeated(POINT_FILE_MAX_BYTES / points.size() + 1),
         "Die Datei %1 ist " + FileSizeText((POINT_FILE_MAX_BYTES / points.size() + 1) * points.size())
             + " groß und wurde nicht gelesen: So große Dateien dieser Art schreibt das Programm nicht (höchstens 256 KB)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QStringLiteral("refused.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        m_boxes.texts.clear();
        m_helper->AnswerFiles(path);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        EXPECT_EQ(m_boxes.texts, QStringList{c.message.arg(path)});
        EXPECT_EQ(window->GetGrid()->PointRowCount(), 3);
        EXPECT_EQ(fit(), fitted);
    }

    m_boxes.texts.clear();
    m_helper->AnswerFiles(Path("none.csv"));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("kann " + Path("none.csv") + " nicht öffnen")) << m_boxes.texts[0].toStdString();
    EXPECT_EQ(window->GetGrid()->PointRowCount(), 3);
    EXPECT_EQ(fit(), fitted);
}

TEST_F(DlgKennKorrTest, WarningsAndColumnsFollowMethodUnitAndMeter)
{
    CDlgKennKorr* window = m_helper->Open(m_alt);
    auto* interpolation = qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION));
    auto* polynomial = qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_POLYNOMIAL));
    auto* acfh = qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH));
    CGridKennKorr* grid = window->GetGrid();
    const auto widths = [grid] {
        QList<bool> shown;
        for (int c = 0; c < CGridKennKorr::COLUMN_COUNT; ++c)
            shown << (grid->GetColumnWidth(c) > 0);
        return shown;
    };
    EXPECT_EQ(window->GetWarning(), "");
    EXPECT_EQ(widths(), QList<bool>({true, false, true, true}));

    // A meter without a calibration unit: acfh input fits in m3/h and shows all four columns.
    acfh->click();
    EXPECT_EQ(window->GetWarning(), "Polynomberechnung in m3/h");
    EXPECT_EQ(widths(), QList<bool>({true, true, true, true}));
    EXPECT_EQ(grid->GetItemState(grid->GetRowCount() - 1, CGridKennKorr::COL_M3H), GVIS_READONLY);
    EXPECT_TRUE(AppCore()->Settings().kennKorrInputAcfh);
    interpolation->click();
    EXPECT_EQ(window->GetWarning(), "Interpolation nicht verfügbar");
    EXPECT_EQ(widths(), QList<bool>({false, true, true, false}));
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_STATUS)->isVisible());
    EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_FIT))->text(), "&Kurve anzeigen");

    // On a meter with one, 13 points are too many for its interpolation.
    window->GetMeterCombo()->SelectUsm(m_nord);
    window->OnSettingsChanged();
    QString text;
    for (int i = 1; i <= 13; ++i)
        text += QStringLiteral("%1 acfh;0,1\n").arg(i * 100);
    Load(window, text);
    EXPECT_EQ(window->GetWarning(), "maximal 12 Stützpunkte");
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_COPY_R1)->isEnabled());
    polynomial->click();
    EXPECT_EQ(window->GetWarning(), "");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_FIT))->text(), "&Fit Ausführen");
}

// The shown columns share the grid's whole width as soon as the window opens, whatever
// columns its saved method and unit show, not only after the user resized it.
TEST_F(DlgKennKorrTest, TheShownColumnsFillTheGridRightAfterShow)
{
    const struct
    {
        bool interpolation, acfh;
    } settings[] = {{false, false}, {false, true}, {true, true}};
    for (const auto& s : settings) {
        SCOPED_TRACE(testing::Message() << "interpolation " << s.interpolation << ", acfh " << s.acfh);
        AppCore()->Settings().kennKorrMethodPwl = s.interpolation;
        AppCore()->Settings().kennKorrInputAcfh = s.acfh;
        const CGridKennKorr* grid = m_helper->Open(m_alt)->GetGrid();
        int columns = 0;
        for (int c = 0; c < CGridKennKorr::COLUMN_COUNT; ++c)
            columns += grid->GetColumnWidth(c);
        EXPECT_EQ(columns, grid->viewport()->width());
    }
}

TEST_F(DlgKennKorrTest, EntryRowFlowsAndDeletion)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    CGridKennKorr* grid = window->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 2); // header and entry row
    grid->SetItemText(1, CGridKennKorr::COL_M3H, "100");
    emit grid->endEdit(1, CGridKennKorr::COL_M3H);
    EXPECT_EQ(grid->GetItemText(1, CGridKennKorr::COL_ACFH), "3531,47");
    EXPECT_EQ(grid->GetRowCount(), 3);
    // The new entry row: empty, its corrected column read-only.
    EXPECT_EQ(grid->GetItemText(2, CGridKennKorr::COL_M3H), "");
    EXPECT_EQ(grid->GetItemState(2, CGridKennKorr::COL_CORRECTED), GVIS_READONLY);
    grid->SetItemText(1, CGridKennKorr::COL_ERROR, "0,2");
    emit grid->endEdit(1, CGridKennKorr::COL_ERROR);
    EXPECT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_SAVE)->isEnabled());

    // A flow of 0 is flagged, dropped by the next reading, and the warning says so.
    grid->SetItemText(2, CGridKennKorr::COL_M3H, "0");
    emit grid->endEdit(2, CGridKennKorr::COL_M3H);
    grid->SetItemText(2, CGridKennKorr::COL_ERROR, "1");
    EXPECT_EQ(window->GetWarning(), "Durchluss <=0 wird ignoriert");
    grid->SetItemText(3, CGridKennKorr::COL_M3H, "200");
    emit grid->endEdit(3, CGridKennKorr::COL_M3H);
    grid->SetItemText(3, CGridKennKorr::COL_ERROR, "0,3");
    emit grid->endEdit(3, CGridKennKorr::COL_ERROR);
    EXPECT_EQ(grid->PointRowCount(), 3);

    // The entry row cannot be deleted; another row can (the view counts rows below the header).
    grid->setFocus();
    grid->selectRow(grid->GetRowCount() - 1 - grid->GetFixedRowCount());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &del);
    EXPECT_EQ(grid->PointRowCount(), 3);
    grid->selectRow(1 - grid->GetFixedRowCount());
    QCoreApplication::sendEvent(grid, &del);
    // A row with the flow of 0 is left: the points are read again without it, and the
    // warning goes with it.
    EXPECT_EQ(grid->PointRowCount(), 1);
    EXPECT_EQ(window->GetCurve().points.size(), 1u);
    EXPECT_EQ(window->GetWarning(), "");
}

// Points typed as a person types them: Tab and Shift+Tab move between the shown cells that
// take input, Return keeps the value and moves on like Tab, also on a cell not being edited,
// and never reaches the window's buttons; every sequence types into the entry row.
TEST_F(DlgKennKorrTest, TypedPointsWalkTheShownCellsInReadingOrder)
{
    const QString TAB = QStringLiteral("<Tab>"), BACKTAB = QStringLiteral("<Shift+Tab>"), RETURN = QStringLiteral("<Return>");
    const struct
    {
        const char* name;
        bool interpolation, acfh, calibrationUnit;
        QStringList keys;
        std::vector<std::pair<double, double>> points; // flow in the input unit, error
    } cases[] = {
        {"Tab to the error, Return to the next row", false, false, true,
         {"100", TAB, "0.5", RETURN, "200", TAB, "0,7", RETURN}, {{100, 0.5}, {200, 0.7}}},
        {"Shift+Tab back to the flow", false, false, true,
         {"100", TAB, "0.5", BACKTAB, "150", RETURN, RETURN, "200", TAB, "0.7", RETURN}, {{150, 0.5}, {200, 0.7}}},
        {"Return on a cell not being edited", false, false, true,
         {RETURN, BACKTAB, "100", TAB, "0.5", RETURN}, {{100, 0.5}}},
        {"interpolation", true, false, true, {"100", TAB, "0.5", RETURN, "200", TAB, "0.7", RETURN}, {{100, 0.5}, {200, 0.7}}},
        {"acfh input", false, true, true, {"1000", TAB, "0.2", RETURN, "2000", TAB, "0.3", RETURN}, {{1000, 0.2}, {2000, 0.3}}},
        // Without a calibration unit the m3/h column shows what the fit takes, but takes no input.
        {"acfh input, every column shown", false, true, false,
         {"1000", TAB, "0.2", RETURN, "2000", TAB, "0.3", RETURN}, {{1000, 0.2}, {2000, 0.3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppCore()->Settings().kennKorrMethodPwl = c.interpolation;
        AppCore()->Settings().kennKorrInputAcfh = c.acfh;
        QStringList dialogs;
        SetModalResponder([&dialogs](QDialog& dialog) {
            dialogs << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        CDlgKennKorr* window = m_helper->Open(c.calibrationUnit ? m_nord : m_alt);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        CGridKennKorr* grid = window->GetGrid();
        const int flow = c.acfh ? CGridKennKorr::COL_ACFH : CGridKennKorr::COL_M3H;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetCellRect(1, flow).center());
        for (const QString& key : c.keys) {
            if (key == TAB || key == BACKTAB || key == RETURN) {
                const Qt::Key code = key == TAB ? Qt::Key_Tab : key == BACKTAB ? Qt::Key_Backtab : Qt::Key_Return;
                QTest::keyClick(QApplication::focusWidget(), code, key == BACKTAB ? Qt::ShiftModifier : Qt::NoModifier);
                continue;
            }
            for (QChar ch : key)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        }
        EXPECT_EQ(dialogs, QStringList());
        CMpArr points;
        EXPECT_TRUE(grid->ReadPoints(points, true));
        std::vector<std::pair<double, double>> typed;
        for (const sMp& point : points)
            typed.emplace_back(c.acfh ? point.qacfh : point.qm3h, point.e);
        EXPECT_EQ(typed, c.points);
        delete window;
    }
}

// Only an error typed into the entry row: Return keeps the cursor there, so that the next
// digits cannot overwrite the first point, and the warning says why Save is grey.
TEST_F(DlgKennKorrTest, AnErrorAloneInTheEntryRowStaysThereAndSaysWhy)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CGridKennKorr* grid = window->GetGrid();
    const int entry = grid->GetRowCount() - 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetCellRect(entry, CGridKennKorr::COL_ERROR).center());
    for (char ch : std::string("0.5\r7\r"))
        QTest::keyClick(QApplication::focusWidget(), ch == '\r' ? Qt::Key_Return : Qt::Key(ch));
    EXPECT_EQ(GridColumn(grid, CGridKennKorr::COL_M3H), QStringList({" 100", " 500", " 1000", ""}));
    EXPECT_EQ(grid->GetItemText(entry, CGridKennKorr::COL_ERROR), "7");
    EXPECT_EQ(window->GetWarning(), "Zeile 4: Durchfluss und Fehler müssen Zahlen sein");
    EXPECT_FALSE(FindCtrl(window, CDlgKennKorr::IDC_SAVE)->isEnabled());

    // With its flow the row is a point.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    for (char ch : std::string("2000\r"))
        QTest::keyClick(QApplication::focusWidget(), ch == '\r' ? Qt::Key_Return : Qt::Key(ch));
    EXPECT_EQ(window->GetWarning(), "");
    EXPECT_TRUE(FindCtrl(window, CDlgKennKorr::IDC_SAVE)->isEnabled());
}

// Return presses only a button that has the focus: on the other controls it opens nothing.
TEST_F(DlgKennKorrTest, ReturnOpensNoFileDialog)
{
    const struct
    {
        int id;
        Qt::Key key;
        QStringList dialogs;
    } cases[] = {
        {CDlgKennKorr::IDC_INPUT_M3H, Qt::Key_Return, {}},
        {CDlgKennKorr::IDC_INTERPOLATION, Qt::Key_Enter, {}},
        {CDlgKennKorr::IDC_TERMS[TERM_A0], Qt::Key_Return, {}},
        {CDlgKennKorr::IDC_EXTEND_AXIS, Qt::Key_Return, {}},
        {CDlgKennKorr::IDC_USM, Qt::Key_Return, {}},
        {CDlgKennKorr::IDC_LOAD, Qt::Key_Return, {"CSparkFileDialog"}},
    };
    CDlgKennKorr* window = m_helper->Open(m_nord);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QStringList dialogs;
        SetModalResponder([&dialogs](QDialog& dialog) {
            dialogs << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        QWidget* control = FindCtrl(window, c.id);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, c.key);
        EXPECT_EQ(dialogs, c.dialogs);
    }
}

// From the keyboard the focus leaves the grid: Tab past the last cell that takes input,
// Shift+Tab before the first, and Ctrl+Tab (with Shift: backwards) from any cell, also while
// a value is being typed, which is kept.
TEST_F(DlgKennKorrTest, TheKeyboardLeavesTheGrid)
{
    const struct
    {
        const char* name;
        int row, column;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    } cases[] = {
        {"Tab past the last cell", 4, CGridKennKorr::COL_ERROR, "", Qt::Key_Tab, Qt::NoModifier, true},
        {"Shift+Tab before the first", 1, CGridKennKorr::COL_M3H, "", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+Tab", 2, CGridKennKorr::COL_M3H, "", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Ctrl+Tab while typing", 2, CGridKennKorr::COL_ERROR, "0.25", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Ctrl+Shift+Tab", 3, CGridKennKorr::COL_ERROR, "", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CGridKennKorr* grid = window->GetGrid();
    QWidget* load = FindCtrl(window, CDlgKennKorr::IDC_LOAD);
    QWidget* acfh = FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetCellRect(c.row, c.column).center());
        ASSERT_TRUE(grid->hasFocus());
        for (const char* ch = c.typed; *ch; ++ch)
            QTest::keyClick(QApplication::focusWidget(), *ch);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.forward ? load : acfh)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_FALSE(grid->IsEditing());
        if (*c.typed) {
            EXPECT_EQ(grid->GetItemText(c.row, c.column), c.typed);
        }
    }
}

// Every button of the window has a mnemonic of its own in every language.
TEST_F(DlgKennKorrTest, TheButtonsHaveMnemonicsInEveryLanguage)
{
    const int buttons[] = {CDlgKennKorr::IDC_LOAD, CDlgKennKorr::IDC_SAVE, CDlgKennKorr::IDC_FIT,
                           CDlgKennKorr::IDC_REPORT, CDlgKennKorr::IDC_COPY_R1, CDlgKennKorr::IDC_COPY_R2};
    const std::pair<int, const char*> languages[] = {
        {LANG_DE, nullptr}, {LANG_EN, "en_US"}, {LANG_ES, "es_ES"}, {LANG_PL, "pl_PL"}, {LANG_RU, "ru_RU"}};
    for (const auto& [language, table] : languages) {
        SCOPED_TRACE(language);
        theApp.SetLanguage(language);
        // The test's application has no program folder of its own: the string table comes from the build.
        if (table) {
            ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + table));
        }
        AppCore()->Settings().kennKorrMethodPwl = false;
        CDlgKennKorr* window = m_helper->Open(m_nord);
        QStringList keys;
        for (int id : buttons)
            keys << QKeySequence::mnemonic(qobject_cast<QAbstractButton*>(FindCtrl(window, id))->text()).toString();
        // The fit button of the interpolation shows the curve.
        qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
        keys << QKeySequence::mnemonic(qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_FIT))->text()).toString();
        EXPECT_FALSE(keys.contains(QString())) << keys.join(' ').toStdString();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(' ').toStdString();
    }
    theApp.SetLanguage(LANG_DE);
}

// The grid's flow columns name their units as the input choice does, and the fit's status
// line speaks the screen's language, also after a change while it shows; German keeps the
// solver's own words.
TEST_F(DlgKennKorrTest, TheGridsUnitsAndTheFitsStatusSpeakTheScreensLanguage)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, "1000 m3/h;0,4\n100 m3/h;-0,5\n500 m3/h;0,2\n");
    CurveWindowHelper::SetTerms(window, {});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    const auto* status = qobject_cast<QLabel*>(FindCtrl(window, CDlgKennKorr::IDC_STATUS));
    const CGridKennKorr* grid = window->GetGrid();
    const QString m3h = qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_M3H))->text();
    EXPECT_EQ(grid->GetItemText(0, CGridKennKorr::COL_M3H), "Q[m3/h]");
    EXPECT_EQ(grid->GetItemText(0, CGridKennKorr::COL_ACFH), "Q[acfh]");
    EXPECT_EQ(status->text(), "No free parameters");

    theApp.SetLanguage(LANG_RU);
    ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/ru_RU"));
    SendAppMessage(window, WM_APP_LANGUAGE_CHANGED);
    const QString russianM3h = qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_M3H))->text();
    const QString russianAcfh = qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->text();
    EXPECT_NE(russianM3h, m3h);
    EXPECT_EQ(grid->GetItemText(0, CGridKennKorr::COL_M3H), "Q[" + russianM3h + "]");
    EXPECT_EQ(grid->GetItemText(0, CGridKennKorr::COL_ACFH), "Q[" + russianAcfh + "]");
    EXPECT_EQ(status->text(), QString::fromUtf8("Нет свободных параметров"));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    EXPECT_EQ(status->text(), QString::fromUtf8("Нет свободных параметров"));
    theApp.SetLanguage(LANG_DE);
}

// Load, fit, save and write with the keys alone: the buttons' mnemonics.
TEST_F(DlgKennKorrTest, ACurveCorrectionFinishedFromTheKeyboardAlone)
{
    // Writing into the meter asks for an expert when the write starts.
    AppCore()->SetUser(USER_LEVEL_EXPERT, {});
    CDlgKennKorr* window = m_helper->Open(m_nord);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CurveWindowHelper::SetTerms(window, {TERM_A0});
    const QString points = CurveWindowHelper::WritePoints(Path("in.csv"), THREE_POINTS);
    const QString saved = Path("out.csv");
    QStringList dialogs;
    SetModalResponder([&](QDialog& dialog) {
        dialogs << dialog.metaObject()->className();
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            files->selectFile(files->IsOpenDialog() ? points : saved);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    // A mnemonic clicks its button a moment later, as a click would look.
    const std::pair<Qt::Key, std::function<bool()>> steps[] = {
        {Qt::Key_L, [&] { return window->GetGrid()->PointRowCount() == 3; }},
        {Qt::Key_F, [&] { return !CurveWindowHelper::Field(window, CDlgKennKorr::IDC_CHI).isEmpty(); }},
        {Qt::Key_S, [&] { return QFile::exists(saved); }},
        {Qt::Key_1, [&] { return dialogs.size() == 3; }},
    };
    for (const auto& [key, done] : steps) {
        QTest::keyClick(window, key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(done, TEST_WAIT_MS)) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(dialogs, QStringList({"CSparkFileDialog", "CSparkFileDialog", "CDlgParWriter"}));
    EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_COEFFICIENTS[TERM_A0]), "-3,33333e-02");
    QString text;
    ASSERT_EQ(ReadPointFile(saved, text), EPointText::Read);
    EXPECT_EQ(text, "100 m3/h;-0,5\n500 m3/h;0,2\n1000 m3/h;0,4\n");
    AppCore()->SetUser(USER_LEVEL_MONITOR, {});
}

// Saving the points keeps the corrections the fit shows beside them.
TEST_F(DlgKennKorrTest, SavingThePointsKeepsTheCorrectionsShown)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    CurveWindowHelper::SetTerms(window, {TERM_A0});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    m_helper->AnswerFiles(Path("saved.csv"));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_SAVE);
    EXPECT_TRUE(QFile::exists(Path("saved.csv")));
    EXPECT_EQ(GridColumn(window->GetGrid(), CGridKennKorr::COL_CORRECTED), QStringList({"-0,53", " 0,17", " 0,37", ""}));
}

// A number that rounds to zero shows no minus, in the window and in what its report takes.
TEST_F(DlgKennKorrTest, NumbersThatRoundToZeroShowNoMinus)
{
    const struct
    {
        const char* name;
        const char* points;
        std::initializer_list<int> terms;
        QStringList corrected;
        const char* error; // the report's first error
    } cases[] = {
        // WME = -0.0045.
        {"a0 over two points", "100 m3/h;0,215\n1000 m3/h;0,2\n", {TERM_A0}, {" 0,01", "-0,01", ""}, "0,21"},
        {"no term, one point", "100 m3/h;-0,004\n", {}, {" 0,00", ""}, "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgKennKorr* window = m_helper->Open(m_nord);
        Load(window, c.points);
        CurveWindowHelper::SetTerms(window, c.terms);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        EXPECT_EQ(CurveWindowHelper::Field(window, CDlgKennKorr::IDC_WME), "0,00");
        EXPECT_EQ(window->GetReportItem("WME", 0), "0,00");
        EXPECT_EQ(GridColumn(window->GetGrid(), CGridKennKorr::COL_CORRECTED), c.corrected);
        EXPECT_EQ(window->GetReportItem("f", 0), c.error);
        EXPECT_EQ(window->GetReportItem("fk", 0), c.corrected[0].trimmed());
    }
}

// Both point-file dialogs offer every file beside the csv files.
TEST_F(DlgKennKorrTest, ThePointFileDialogsOfferAllFiles)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    QList<QStringList> filters;
    SetModalResponder([&filters](QDialog& dialog) {
        filters << qobject_cast<QFileDialog*>(&dialog)->nameFilters();
        return int(QDialog::Rejected);
    });
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_SAVE);
    const QStringList expected = {"csv-Files (*.csv)", "Alle Dateien (*)"};
    EXPECT_EQ(filters, QList<QStringList>({expected, expected}));
}

// Closed while a cell is being typed in, the editor commits as the grid goes, after the
// window's own part is destroyed: by then no handler of the window may listen to the grid.
TEST_F(DlgKennKorrTest, ClosedWhileACellIsTypedInTheGridReachesNoHandlerOfTheWindow)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CGridKennKorr* grid = window->GetGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetCellRect(1, CGridKennKorr::COL_M3H).center());
    for (char ch : std::string("100"))
        QTest::keyClick(QApplication::focusWidget(), ch);
    ASSERT_TRUE(grid->IsEditing());
    QObject* const windowObject = window;
    int commits = 0, heard = 0;
    QObject::connect(grid, &CGridKennKorr::pointsChanged, [&] {
        ++commits;
        // Cuts what is still connected, and says whether there was any.
        heard += QObject::disconnect(grid, &CGridKennKorr::pointsChanged, windowObject, nullptr) ? 1 : 0;
        heard += QObject::disconnect(grid, &CGridKennKorr::rowsDeleted, windowObject, nullptr) ? 1 : 0;
    });
    // As the program's end deletes its tool windows.
    delete window;
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(heard, 0);
}

TEST_F(DlgKennKorrTest, ChartSeriesAxesAndContextMenu)
{
    CDlgKennKorr* window = m_helper->Open(m_alt);
    CPEKennGraf* chart = window->GetChart();
    EXPECT_DOUBLE_EQ(chart->GetAxes().flowMax, 14000);
    EXPECT_EQ(chart->GetVisibleYRange(), (sChartRange{-2, 2}));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_EXTEND_AXIS);
    EXPECT_DOUBLE_EQ(chart->GetAxes().flowMax, 10000);
    EXPECT_FALSE(chart->HasSecondAxis());

    Load(window, THREE_POINTS);
    CurveWindowHelper::SetTerms(window, {TERM_A0, TERM_A1});
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    const auto visible = [chart] {
        QList<bool> shown;
        for (int s = 0; s < SERIES_COUNT; ++s)
            shown << chart->Plot()->graph(s)->visible();
        return shown;
    };
    EXPECT_EQ(visible(), QList<bool>({true, true, true, false}));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_ONLY_CORRECTED);
    EXPECT_EQ(visible(), QList<bool>({false, true, false, false}));
    EXPECT_DOUBLE_EQ(chart->Data().GetY(SERIES_CORRECTED, 0), window->GetCurve().CorrectedError(window->GetCurve().points[0]));
    EXPECT_EQ(chart->Data().GetX(SERIES_POLYNOMIAL, 0), 1);
    EXPECT_DOUBLE_EQ(chart->GetAxes().flowMax, 1100);

    // acfh input on a meter without a calibration unit: the second flow axis shows acfh.
    qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    ASSERT_TRUE(chart->HasSecondAxis());
    EXPECT_EQ(chart->Plot()->xAxis->label(), "Durchfluss [m3/h]");
    EXPECT_EQ(chart->Plot()->xAxis2->label(), "Durchfluss [acfh]");
    EXPECT_NEAR(chart->Plot()->xAxis2->range().upper, 1100 * M3H_TO_ACFH, 1e-6);
    EXPECT_TRUE(chart->Plot()->xAxis2->tickLabels());
    qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
    EXPECT_FALSE(chart->HasSecondAxis());
    EXPECT_EQ(chart->Plot()->xAxis->label(), "Durchfluss [acfh]");
    EXPECT_EQ(visible(), QList<bool>({true, true, false, true}));

    // "Zoomen rückgängig" only while zoomed.
    EXPECT_EQ(chart->MenuCommands(), QList<unsigned>({CPEKennGraf::ID_SAVE_JPG, CPEKennGraf::ID_PRINT}));
    const QRect graph = chart->GetGraphRect();
    emit chart->Plot()->selectionRect()->accepted(graph.adjusted(20, 20, -20, -20), nullptr);
    ASSERT_TRUE(chart->IsZoomed());
    EXPECT_EQ(chart->MenuCommands().last(), CPEKennGraf::ID_UNDO_ZOOM);
    chart->OnMenuCommand(CPEKennGraf::ID_UNDO_ZOOM);
    EXPECT_FALSE(chart->IsZoomed());
}

TEST_F(DlgKennKorrTest, WindowStateRoundTripAndPartialElements)
{
    CDlgKennKorr* window = m_helper->Open(m_nord);
    CurveWindowHelper::SetTerms(window, {TERM_AM1, TERM_A2});
    qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_ONLY_CORRECTED);
    window->setGeometry(40, 50, 900, 500);
    const XmlNodeOwner saved(XmlNewElement("dlgkennkorr"));
    window->SaveWindowState(saved.get());
    const auto child = [&](const char* name) {
        QString text;
        XmlGetChildText(saved.get(), name, text);
        return text;
    };
    EXPECT_EQ(child("usm"), "Nord");
    EXPECT_EQ(child("right"), "940");
    EXPECT_EQ(child("show"), "1");
    EXPECT_EQ(child("method_pwl"), "0");
    EXPECT_EQ(child("input_acfh"), "1");
    EXPECT_EQ(child("use_a_1") + child("use_a_2") + child("use_a_4"), "101");
    EXPECT_EQ(child("nur_fkorr"), "1");
    EXPECT_EQ(child("bis_qmax_1p4"), "1");

    // Another window takes it over, with the meter the element names.
    CDlgKennKorr* again = m_helper->Open(m_alt);
    again->LoadWindowState(saved.get());
    EXPECT_EQ(again->GetMeter(), m_nord);
    EXPECT_TRUE(again->GetCurve().inputAcfh);
    EXPECT_TRUE(again->GetCurve().onlyCorrected);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(FindCtrl(again, CDlgKennKorr::IDC_TERMS[TERM_AM1]))->isChecked());
    // The saved place, fitted to the screen.
    QRect place(40, 50, 900, 500);
    FitRectToMonitor(place, CDlgKennKorr::MIN_WIDTH, CDlgKennKorr::MIN_HEIGHT, false);
    EXPECT_EQ(again->geometry().topLeft(), place.topLeft());

    // Absent elements keep what the window shows; a meter the site lacks keeps the combo's.
    const XmlNodeOwner partial(XmlNewElement("dlgkennkorr"));
    XmlAddChildText(partial.get(), "usm", u"Gone");
    XmlAddChildInt(partial.get(), "method_pwl", 1);
    again->LoadWindowState(partial.get());
    EXPECT_EQ(again->GetMeter(), m_nord);
    EXPECT_TRUE(again->GetCurve().interpolation);
    EXPECT_TRUE(again->GetCurve().inputAcfh);
    EXPECT_TRUE(again->GetCurve().onlyCorrected);
    EXPECT_EQ(again->geometry().topLeft(), place.topLeft());
}

TEST_F(DlgKennKorrTest, RestoredFromAWindowConfigurationForItsMeter)
{
    AppCore()->SetUser(USER_LEVEL_EXPERT, {});
    const QString tvk = Path("w.tvk");
    QFile file(tvk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<winconf version=\"1\"><dlgkennkorr><left>30</left><top>30</top><right>930</right><bottom>530</bottom>"
               "<usm>Alt</usm><method_pwl>0</method_pwl><use_a_2>1</use_a_2></dlgkennkorr></winconf>");
    file.close();
    theApp.RestoreWindowConfig(nullptr, tvk);
    CDlgKennKorr* restored = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CDlgKennKorr*>(widget); window && window->isVisible())
            restored = window;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetMeter(), m_alt);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(FindCtrl(restored, CDlgKennKorr::IDC_TERMS[TERM_A0]))->isChecked());

    // Saved again as part of the configuration.
    const QString again = Path("again.tvk");
    ASSERT_TRUE(theApp.SaveWindowConfig(again));
    QFile saved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<usm>Alt</usm>"));
    theApp.CloseToolWindows();
    AppCore()->SetUser(USER_LEVEL_MONITOR, {});
}

TEST_F(DlgKennKorrTest, SavedPointsInTheInputUnit)
{
    CDlgKennKorr* window = m_helper->Open(m_alt);
    Load(window, THREE_POINTS);
    // The calculation stays in m3/h on this meter, yet the file takes the acfh the user typed.
    qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    const QString path = Path("saved.csv");
    m_helper->AnswerFiles(path);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_SAVE);
    QString text;
    ASSERT_EQ(ReadPointFile(path, text), EPointText::Read);
    EXPECT_EQ(text, "3531,47 acfh;-0,5\n17657,3 acfh;0,2\n35314,7 acfh;0,4\n");
}

// On a full disk the point file keeps what it held, and the user learns which file and why.
TEST_F(DlgKennKorrTest, SavedPointsOnAFullDiskKeepTheOldFileAndSayWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = CurveWindowHelper::WritePoints(disk.Path("saved.csv"), "1,0;0,1\n2,0;0,2\n");
    CDlgKennKorr* window = m_helper->Open(m_nord);
    Load(window, THREE_POINTS);
    ExpectFullDiskSavesKeepTheFile(disk, path, [&] {
        m_helper->AnswerFiles(path);
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_SAVE);
    }, m_boxes.texts);
}

} // namespace
