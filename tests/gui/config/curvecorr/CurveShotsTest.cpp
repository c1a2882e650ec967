// Pictures of the curve correction and the report templates against the simulator, for a
// person to look at, in build/gallery/config/: the window with a polynomial, with an
// interpolation in acfh and with the second flow axis in acfh, the curve report's first
// page rendered by poppler, the template editor with a shipped template and the question
// dialog of a test certificate; the window, the editor and the questions also in English,
// for the manual.
#include "core/config/templates/TemplateFile.h"
#include "core/util/LangStrings.h"
#include "core/meter/usm/Usm.h"
#include "gui/config/ParProt.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"
#include "support/ExpertPass.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"
#include "support/UrlCatcher.h"
#include "gui/config/ConfigGallery.h"
#include "CurveWindowTestSupport.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString SIX_POINTS = QStringLiteral("50 m3/h;-0,8\n100 m3/h;-0,5\n250 m3/h;-0,1\n500 m3/h;0,2\n"
                                          "1000 m3/h;0,4\n1600 m3/h;0,3\n");
const QString SIX_POINTS_ACFH = QStringLiteral("1800 acfh;-0,8\n3500 acfh;-0,5\n9000 acfh;-0,1\n17600 acfh;0,2\n"
                                               "35300 acfh;0,4\n56500 acfh;0,3\n");

class CurveShots : public ParSimTest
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

    // The window of the site's meter with six points loaded and a polynomial of three terms.
    CDlgKennKorr* FittedPolynomial()
    {
        CDlgKennKorr* window = m_helper->Open(m_meter);
        window->resize(window->sizeHint().expandedTo(QSize(980, 700)));
        m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("p.csv"), SIX_POINTS));
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
        CurveWindowHelper::SetTerms(window, {TERM_AM1, TERM_A0, TERM_A1});
        CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
        return window;
    }

    struct sEditorShot
    {
        const char* text;     // a line begun in the text field
        const char* question; // a question typed beside "ASK field"
        const char* editorShot;
        const char* questionsShot;
    };

    // The editor with a shipped test certificate, a value chosen and a line begun; then the
    // certificate's questions, partly answered.
    static void ShootEditorAndQuestions(const QString& path, const sEditorShot& shot)
    {
        CDlgEditProt editor(nullptr);
        QStringList lines;
        ASSERT_TRUE(ReadTemplateLines(path, lines));
        editor.SetLines(lines);
        editor.GetList()->topLevelItem(5)->setSelected(true);
        const QList<QTreeWidgetItem*> found =
            editor.GetTree()->findItems("Messstelle", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        editor.GetTree()->setCurrentItem(found.front());
        qobject_cast<QLineEdit*>(FindCtrl(&editor, CDlgEditProt::IDC_X))->setText("3,5");
        qobject_cast<QLineEdit*>(FindCtrl(&editor, CDlgEditProt::IDC_TEXT))->setText(QString::fromUtf8(shot.text));
        auto* prompt = qobject_cast<QLineEdit*>(FindCtrl(&editor, CDlgEditProt::IDC_ASK_PROMPT));
        prompt->setText(QString::fromUtf8(shot.question));
        editor.show();
        SaveConfigShot(editor, QString::fromUtf8(shot.editorShot));

        std::vector<CAskField> fields = CollectTemplateQuestions(KeptTemplateLines(lines));
        CUsrPdfDlg questions(fields, nullptr);
        qobject_cast<QLineEdit*>(FindCtrl(&questions, 9000))->setText("A-17");
        qobject_cast<QLineEdit*>(FindCtrl(&questions, 9004))->setText("Meier");
        questions.show();
        SaveConfigShot(questions, QString::fromUtf8(shot.questionsShot));
    }

    std::unique_ptr<CurveWindowHelper> m_helper = std::make_unique<CurveWindowHelper>();
};

TEST_F(CurveShots, WindowReportEditorAndQuestions)
{
    CDlgKennKorr* window = FittedPolynomial();
    SaveConfigShot(*window, "curvecorr-polynomial");

    // The curve report of the fitted polynomial, its first page as poppler draws it.
    const QString pdf = Path("Kennlinienkorrektur.pdf");
    m_helper->AnswerFiles(pdf, [](QDialog& dialog) {
        if (auto* questions = qobject_cast<CUsrPdfDlg*>(&dialog)) {
            qobject_cast<QLineEdit*>(FindCtrl(questions, 9000))->setText("P7");
            qobject_cast<QLineEdit*>(FindCtrl(questions, 9001))->setText("Meier");
            questions->accept();
            return questions->result();
        }
        return dialog.exec();
    });
    {
        CUrlCatcher opened;
        CParProt().RunTemplateReport(window, m_meter, QStringLiteral(QV_PROGRAM_DATA "/rpr_kk_de/Kennlinienkorrektur.rpr"),
                                     window);
        ASSERT_EQ(opened.urls.size(), 1);
    }
    const QImage page = pdftools::Render(pdf, 90);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(ConfigGalleryPath("curvecorr-report")));

    // Interpolation with the points in acfh: the second axis in acfh.
    qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INTERPOLATION))->click();
    qobject_cast<QRadioButton*>(FindCtrl(window, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    m_helper->AnswerFiles(CurveWindowHelper::WritePoints(Path("a.csv"), SIX_POINTS_ACFH));
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::Click(window, CDlgKennKorr::IDC_FIT);
    SaveConfigShot(*window, "curvecorr-interpolation-acfh");

    // A polynomial from points in acfh on a meter that fits in m3/h only: the main flow axis
    // in m3/h, the second in acfh.
    CUSM* older = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "Alt-145", 0, 0, false);
    older->SetMatrixVersion(145);
    CDlgKennKorr* acfh = m_helper->Open(older);
    acfh->resize(window->size());
    qobject_cast<QRadioButton*>(FindCtrl(acfh, CDlgKennKorr::IDC_POLYNOMIAL))->click();
    qobject_cast<QRadioButton*>(FindCtrl(acfh, CDlgKennKorr::IDC_INPUT_ACFH))->click();
    m_helper->AnswerFiles(Path("a.csv"));
    CurveWindowHelper::Click(acfh, CDlgKennKorr::IDC_LOAD);
    CurveWindowHelper::SetTerms(acfh, {TERM_AM1, TERM_A0, TERM_A1});
    CurveWindowHelper::Click(acfh, CDlgKennKorr::IDC_FIT);
    SaveConfigShot(*acfh, "curvecorr-polynomial-acfh-axis");

    ShootEditorAndQuestions(QStringLiteral(QV_PROGRAM_DATA "/rpr_test_cert_de/Pruefschein.rpr"),
                            {"Messstelle: $(W:Messstelle)", "Auftragsnummer", "template-editor", "template-questions"});
}

TEST_F(CurveShots, TheWindowAndTheEditorInEnglish)
{
    ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/en_US"));
    CDlgKennKorr* window = FittedPolynomial();
    SaveConfigShot(*window, "en-curvecorr-polynomial");
    ShootEditorAndQuestions(QStringLiteral(QV_PROGRAM_DATA "/rpr_test_cert_en/TestCertificate.rpr"),
                            {"Measuring point: $(W:Messstelle)", "Order number", "en-template-editor",
                             "en-template-questions"});
    UnloadLanguageTable();
}

} // namespace
