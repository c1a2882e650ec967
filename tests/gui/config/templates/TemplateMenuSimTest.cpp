// The shipped report templates run from the report menu with their questions, and a
// template built in the editor, saved and tested on the site's first meter, against the
// simulator; the PDFs read back with poppler.
#include "core/config/templates/TemplateFile.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/config/ParProt.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/config/templates/DlgTemplateProgress.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/MenuModel.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/report/ReportWnd.h"
#include "support/ExpertPass.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"
#include "support/ResultNotOpened.h"
#include "support/UrlCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Drives report templates from menu entry or editor to finished PDF and checks each stage from
// outside: the questions asked, the file opened, the text on the pages and the message boxes.
// Dialogs are answered by a modal responder that a test installs before it starts a run, usually
// through Answer, which also notes the questions in m_questions. Entries supplies the group and
// command number that a menu run needs. Some tests go past the menu and give CParProt a template
// path, or step the progress dialog alone. The expected texts are German, so they hold only under
// the locale that SetUp selects.
class TemplateMenuSimTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        // The base comes first, as the lines below build on what it prepares. The program
        // directory is read before it is replaced, or TearDown would have nothing to give back.
        ParSimTest::SetUp();
        SelectRuntimeLocale(0);
        m_programDir = theApp.GetProgramDir();
        theApp.SetProgramDir(QStringLiteral(QV_PROGRAM_DATA));
        theApp.SetUserDataDir(m_dir.path());
    }

    void TearDown() override
    {
        // The responder set by Answer captures this fixture, so it is dropped before anything else
        // goes. The rest is undone in the reverse order of SetUp.
        SetModalResponder({});
        theApp.SetProgramDir(m_programDir);
        ParSimTest::TearDown();
    }

    // The file dialogs take the path; the question dialog gets the answers in its order and
    // tells its questions; the read's progress runs.
    void Answer(const QString& pdf, const QStringList& answers)
    {
        // The path and answers are captured by value because the responder runs long after Answer
        // has returned. It stays in force until the next SetModalResponder, so a later run with
        // other answers needs a new call.
        SetModalResponder([this, pdf, answers](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(pdf);
                return int(QDialog::Accepted);
            }
            if (auto* questions = qobject_cast<CUsrPdfDlg*>(&dialog)) {
                // Cleared for each question dialog, so the list holds the last one's labels alone.
                // Every QLabel counts, which means a label that is no question would also show up
                // in a comparison.
                m_questions.clear();
                for (QLabel* label : questions->findChildren<QLabel*>())
                    m_questions << label->text();
                for (int i = 0; i < answers.size(); ++i) {
                    auto* field = qobject_cast<QLineEdit*>(FindCtrl(questions, 9000 + i));
                    // ASSERT_NE cannot stand here, since it returns void from a lambda that
                    // returns int. The check therefore goes on after a failure and the field is
                    // tested again before use.
                    EXPECT_NE(field, nullptr) << i;
                    if (field)
                        field->setText(answers[i]);
                }
                // Fields are numbered from 9000 in question order. Five answers fill 9000 to 9004,
                // and 9005 must not exist, so a question too many fails just as one too few does.
                EXPECT_EQ(FindCtrl(questions, 9000 + static_cast<int>(answers.size())), nullptr);
                questions->accept();
                return questions->result();
            }
            // Dialogs of other kinds run for real, which lets the progress dialog handle its
            // events and close by itself.
            return dialog.exec();
        });
    }

    // The menu's entries of a template group, with the command and group each runs.
    static std::vector<sMenuItem> Entries(unsigned menu)
    {
        sMenuContext context;
        context.templates = [](int group) { return CParProt::GetTemplateList(group); };
        std::vector<sMenuItem> entries;
        // Only commands from CMD_TEMPLATE_FIRST up are kept, so other kinds of item and lower
        // commands drop out. Subtracting CMD_TEMPLATE_FIRST from an entry's command later gives
        // its index in the group's template list.
        for (const sMenuItem& item : BuildMenuContents(menu, context))
            if (item.kind == EMenuItemKind::Command && item.command >= CMD_TEMPLATE_FIRST)
                entries.push_back(item);
        return entries;
    }

    // The program directory as it was before SetUp, given back in TearDown.
    QString m_programDir;
    // Label texts of the last question dialog. A run that asks nothing leaves the earlier list
    // standing.
    QStringList m_questions;
    QWidget m_window;
};

TEST_F(TemplateMenuSimTest, ShippedTemplatesRunFromTheReportMenu)
{
    const std::vector<sMenuItem> predefined = Entries(IDS_MENU_PREDEFINED_REPORTS);
    const std::vector<sMenuItem> certificates = Entries(IDS_MENU_TEST_CERTIFICATES);
    // Fatal checks, because the entries are indexed with [0] from here on.
    ASSERT_EQ(predefined.size(), 1u);
    ASSERT_EQ(certificates.size(), 1u);
    EXPECT_EQ(predefined[0].text, "Geraetedaten.rpr");
    EXPECT_EQ(certificates[0].text, "Pruefschein.rpr");
    EXPECT_EQ(certificates[0].group, 2);

    // Takes the URLs that the runs open and keeps adding to them, so the count is 1 after the
    // certificate and 2 after the device data.
    CUrlCatcher opened;
    const QString certificate = Path("Pruefschein Nord-1.pdf");
    Answer(certificate, {"A-17", "bestanden", "keine", "Hamburg", "Meier"});
    OnReportTemplateCommand(&m_window, m_meter, certificates[0].group, certificates[0].command - CMD_TEMPLATE_FIRST);
    EXPECT_EQ(m_questions, QStringList({"Auftragsnummer", "Ergebnis der Prüfung", "Bemerkungen", "Ort", "Prüfer"}));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), certificate);
    // simplified() turns each run of spaces and line breaks into one space, so the expected
    // phrases match however the PDF text is broken into lines.
    QString text = pdftools::Text(certificate).simplified();
    for (const char* expected : {"Prüfschein", "Auftragsnummer: A-17", "Messstelle: QV-DEMO", "Messwerknummer: 12345678",
                                 "Ergebnis: bestanden", "Ort, Datum: Hamburg,", "Prüfer: Meier", "Seite 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("###")) << text.toStdString();

    const QString data = Path("Geraetedaten Nord-1.pdf");
    Answer(data, {"Meier"});
    OnReportTemplateCommand(&m_window, m_meter, predefined[0].group, predefined[0].command - CMD_TEMPLATE_FIRST);
    ASSERT_EQ(opened.urls.size(), 2);
    text = pdftools::Text(data).simplified();
    EXPECT_TRUE(text.contains("Gerätedaten")) << text.toStdString();
    EXPECT_TRUE(text.contains("von Meier")) << text.toStdString();
    EXPECT_FALSE(text.contains("###")) << text.toStdString();
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(" | ").toStdString();

    // An index the list does not hold runs nothing.
    int dialogs = 0;
    // Counts dialogs instead of answering them. Group 2 holds one template, so index 1 is the
    // first one past its end, and both the dialog count and the URL count must stay where they
    // are.
    SetModalResponder([&dialogs](QDialog&) { return ++dialogs, int(QDialog::Rejected); });
    OnReportTemplateCommand(&m_window, m_meter, 2, 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(opened.urls.size(), 2);
}

TEST_F(TemplateMenuSimTest, AReportThatNothingOpensSaysWhereItLies)
{
    const std::vector<sMenuItem> predefined = Entries(IDS_MENU_PREDEFINED_REPORTS);
    ASSERT_EQ(predefined.size(), 1u);
    const QString data = Path("Geraetedaten Nord-1.pdf");
    Answer(data, {"Meier"});
    // No CUrlCatcher is set up in this test, so the finished PDF finds nothing to open it. The
    // file must stay all the same, and the only box must name its path.
    OnReportTemplateCommand(&m_window, m_meter, predefined[0].group, predefined[0].command - CMD_TEMPLATE_FIRST);
    EXPECT_TRUE(QFile::exists(data));
    EXPECT_EQ(m_boxes.texts, QStringList{ResultNotOpenedText(data)});
}

// What a report could not fill is listed under the meter's name and catalogue version.
TEST_F(TemplateMenuSimTest, MissingValuesAreListedUnderTheMeterAndItsVersion)
{
    const QString source = Path("Fehlt.rpr");
    ASSERT_TRUE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(), source, {"$(TEXT)Fehlt: $(W:FOO)"}));
    const QString pdf = Path("Fehlt.pdf");
    QString report;
    // Answer would merely run the report window, so this responder reads its text while the window
    // still exists and then closes it.
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            files->selectFile(pdf);
            return int(QDialog::Accepted);
        }
        if (auto* window = qobject_cast<CReportWnd*>(&dialog)) {
            report = window->GetText();
            return int(QDialog::Accepted);
        }
        return dialog.exec();
    });
    CUrlCatcher opened;
    CParProt().RunTemplateReport(&m_window, m_meter, source);
    const QString heading = QStringLiteral("USM: %1, Matrixversion: %2\n").arg(m_meter->GetName()).arg(m_meter->GetVersionNumber());
    EXPECT_TRUE(report.contains(heading)) << report.toStdString();
    EXPECT_TRUE(report.contains(":FOO: Macro nicht gefunden")) << report.toStdString();
}

TEST_F(TemplateMenuSimTest, TemplateBuiltInTheEditorIsSavedAndTested)
{
    CDlgEditProt editor(nullptr);
    editor.show();
    const auto edit = [&editor](int id) { return qobject_cast<QLineEdit*>(FindCtrl(&editor, id)); };
    const auto click = [&editor](int id) { qobject_cast<QAbstractButton*>(FindCtrl(&editor, id))->click(); };
    QTreeWidget* tree = editor.GetTree();
    const auto select = [tree](const char* macro) {
        const QList<QTreeWidgetItem*> found = tree->findItems(macro, Qt::MatchExactly | Qt::MatchRecursive);
        // A failed ASSERT leaves this lambda only. The test then goes on with the old selection.
        ASSERT_FALSE(found.isEmpty()) << macro;
        tree->setCurrentItem(found.front());
    };

    // A heading, a line with a value and a question asked twice, a standard line, a page
    // break and the page number.
    edit(CDlgEditProt::IDC_Y)->setText("27");
    edit(CDlgEditProt::IDC_TEXT_HEIGHT)->setText("0.6");
    edit(CDlgEditProt::IDC_TEXT)->setText("Abnahme");
    click(CDlgEditProt::IDC_TEXT_ADD);
    // The attribute fields keep their contents after a line is added. Without clearing both, the
    // next lines would carry y=27 and t=0,6 as well.
    edit(CDlgEditProt::IDC_Y)->clear();
    edit(CDlgEditProt::IDC_TEXT_HEIGHT)->clear();
    edit(CDlgEditProt::IDC_TEXT)->setText("Messstelle ");
    select("Messstelle");
    click(CDlgEditProt::IDC_ADD_VALUE);
    edit(CDlgEditProt::IDC_ASK_PROMPT)->setText("Prüfer");
    click(CDlgEditProt::IDC_ASK);
    click(CDlgEditProt::IDC_TEXT_ADD);
    edit(CDlgEditProt::IDC_TEXT)->setText("Unterschrift ");
    // The prompt field still holds "Prüfer", so this click puts the same question into a second
    // line.
    click(CDlgEditProt::IDC_ASK);
    click(CDlgEditProt::IDC_TEXT_ADD);
    select("VolumenStrom");
    click(CDlgEditProt::IDC_STANDARD_LINE);
    click(CDlgEditProt::IDC_PAGE_BREAK);
    edit(CDlgEditProt::IDC_TEXT)->setText("Seite ");
    click(CDlgEditProt::IDC_ADD_PAGE);
    click(CDlgEditProt::IDC_TEXT_ADD);
    const QStringList lines = {"$(TEXT:y=27:t=0,6)Abnahme", "$(TEXT)Messstelle $(W:Messstelle)$(A:Prüfer)",
                               "$(TEXT)Unterschrift $(A:Prüfer)", "$(TEXT)$(Z:VolumenStrom)", "$(FF)",
                               "$(TEXT)Seite $(S)"};
    ASSERT_EQ(editor.GetLines(), lines);

    const QString saved = Path("Abnahme.rpr");
    Answer(saved, {});
    click(CDlgEditProt::IDC_SAVE);
    QStringList read;
    // Read back without the editor, so a fault in its saving cannot be hidden by its loading.
    ASSERT_TRUE(ReadTemplateLines(saved, read));
    EXPECT_EQ(read, lines);

    // The test run: the question once, the site's first meter, the PDF opened.
    CUrlCatcher opened;
    // No path is given here: where the PDF lies is taken from the opened URL, and the test removes
    // that file itself at the end.
    Answer({}, {"Meier"});
    click(CDlgEditProt::IDC_TEST);
    EXPECT_EQ(m_questions, QStringList({"Prüfer"}));
    ASSERT_EQ(opened.urls.size(), 1);
    const QString pdf = opened.urls[0].toLocalFile();
    // The one $(FF) makes two pages, and $(S) stands after it, hence "Seite 2". "QV-DEMOMeier" has
    // no space because the value and the answer adjoin in the template line.
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "2");
    const QString text = pdftools::Text(pdf).simplified();
    for (const char* expected : {"Abnahme", "Messstelle QV-DEMOMeier", "Unterschrift Meier", "Seite 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(" | ").toStdString();
    QFile::remove(pdf);
}

// A long run shows its progress with Cancel, and the window's events go on meanwhile: a
// timer of the window finds the dialog and cancels. Nothing is written and nothing said.
TEST_F(TemplateMenuSimTest, ALongRunShowsItsProgressAndCancelEndsIt)
{
    const QString source = Path("lang.rpr");
    // Each entry holds two template lines. The 30,000 breaks make 30,001 pages, long enough to be
    // caught running yet below the 32,767 at which a template is refused.
    ASSERT_TRUE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(),
                                 source, QStringList(30'000, QStringLiteral("$(TEXT)Seite $(S)\n$(FF)"))));
    const QString pdf = Path("lang.pdf");
    Answer(pdf, {});
    bool shown = false;
    QTimer cancel;
    // The dialog is created inside RunTemplate, out of the test's reach, so each tick searches the
    // top-level widgets for it. The ticks come only if the run lets events through.
    QObject::connect(&cancel, &QTimer::timeout, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CDlgTemplateProgress*>(widget);
            if (!progress || !progress->isVisible())
                continue;
            shown = true;
            EXPECT_EQ(progress->windowTitle(), "Protokoll wird erstellt");
            qobject_cast<QAbstractButton*>(FindCtrl(progress, CDlgTemplateProgress::IDCANCEL_BUTTON))->click();
        }
    });
    cancel.start(20);
    CParProt prot;
    prot.SetMeter(m_meter);
    EXPECT_FALSE(prot.RunTemplate(source, pdf, &m_window, false));
    cancel.stop();
    // Shows that the false result came from a run under way and not from a refusal before it
    // began.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(" | ").toStdString();
}

// After the last line the report is saved, which nothing can stop: Cancel stands disabled
// then, where a press during the save was taken once the file was written and left it there.
TEST_F(TemplateMenuSimTest, CancelStandsDisabledWhileTheReportIsSaved)
{
    CDlgTemplateProgress progress(&m_window);
    auto* cancel = qobject_cast<QAbstractButton*>(FindCtrl(&progress, CDlgTemplateProgress::IDCANCEL_BUTTON));
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(progress.Step(1, 2));
    EXPECT_TRUE(cancel->isEnabled());
    // Step still answers true on the last line, meaning go on, but from here Cancel is off. One
    // step earlier, at 1 of 2, it was on.
    EXPECT_TRUE(progress.Step(2, 2));
    EXPECT_FALSE(cancel->isEnabled());
    // Both ways of cancelling are tried, the button and Escape, since Escape reaches a dialog
    // without its button.
    cancel->click();
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_FALSE(progress.WasCancelled());
}

// A template of more pages than a PDF file holds is refused with its reason before anything
// is asked or read.
TEST_F(TemplateMenuSimTest, ATemplateTooLargeIsRefusedBeforeTheQuestions)
{
    const QString source = Path("seiten.rpr");
    // One text line and 40,000 breaks make 40,001 pages. The question stands first, so a run that
    // asked before it counted would open a dialog and raise the counter.
    ASSERT_TRUE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(),
                                 source, QStringList{"$(TEXT)$(A:Prüfer)"} + QStringList(40'000, QStringLiteral("$(FF)"))));
    int dialogs = 0;
    SetModalResponder([&dialogs](QDialog&) { return ++dialogs, int(QDialog::Rejected); });
    CParProt prot;
    prot.SetMeter(m_meter);
    EXPECT_FALSE(prot.RunTemplate(source, Path("seiten.pdf"), &m_window, false));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(m_boxes.texts, QStringList{"Das Protokoll hätte 40001 Seiten, mehr als eine PDF-Datei halten kann (höchstens "
                                         "32767). Es wurde nicht erstellt."});
    EXPECT_FALSE(QFile::exists(Path("seiten.pdf")));
}

} // namespace
