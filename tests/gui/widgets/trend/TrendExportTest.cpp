// The trend export: the dialog's presets and remembered type, a JPEG of the typed size, a
// one-page A4 PDF with the chart at one and a half times its size, sizes refused, and a
// PDF target that cannot be written.
#include "TrendTestSupport.h"
#include "core/app/AppCore.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/trend/TrendExport.h"
#include "support/PdfTools.h"
#include "support/ResultNotOpened.h"
#include "support/TestLanguages.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QRadioButton>
#include <cerrno>
#include <optional>

namespace {

// Drives the trend export through its dialogs without a user. Export() stores the inputs in
// members and runs the export dialog; the answer installed by SetUp then types them in, confirms,
// and records what the dialogs offered. The file dialog opens from within OnOK, so the same answer
// is entered a second time before the first call returns. The tests compare the records with the
// files in a temporary folder and with the addresses the URL catcher collected. Two tests skip the
// dialogs and call ExportTrendPdf directly.
class TrendExportTest : public TrendTest
{
protected:
    void SetUp() override
    {
        TrendTest::SetUp();
        m_answer = [this](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog))
            {
                m_fileTitles << files->windowTitle();
                m_filters << files->nameFilters().join(u';');
                if (m_target.isEmpty())
                    return int(QDialog::Rejected);
                // Reached only with a target set; an empty target plays the user who cancels the
                // file choice.
                files->selectFile(m_target);
                return int(QDialog::Accepted);
            }
            if (auto* exportDialog = qobject_cast<CTrendExport*>(&dialog))
            {
                // The presets and the preselected type must be read before the lines below
                // overwrite them.
                m_presets = QSize(exportDialog->WidthEdit()->text().toInt(), exportDialog->HeightEdit()->text().toInt());
                m_pdfPreselected = exportDialog->PdfRadio()->isChecked();
                (m_pdf ? exportDialog->PdfRadio() : exportDialog->JpegRadio())->setChecked(true);
                exportDialog->WidthEdit()->setText(m_width);
                exportDialog->HeightEdit()->setText(m_height);
                exportDialog->OnOK();
                m_stayedOpen = exportDialog->result() == 0 && !exportDialog->isHidden();
                // OnOK has already run the file dialog, so this result covers both: a refused size
                // or a cancelled file choice gives Rejected.
                return exportDialog->result();
            }
            // An unexpected dialog is dismissed, so that no test waits for a user.
            return int(QDialog::Rejected);
        };
    }

    // The arguments must be in the members before RunModal, because the answer reads them while
    // the dialog runs.
    int Export(bool pdf, const QString& target, const QString& width = "640", const QString& height = "480")
    {
        m_pdf = pdf;
        m_target = target;
        m_width = width;
        m_height = height;
        CTrendExport dialog(m_trend.get());
        return RunModal(dialog);
    }

    // Optional, so that a test can remove the catcher midway and see what happens when nothing
    // takes the file.
    std::optional<CUrlCatcher> m_catcher{std::in_place};
    QTemporaryDir m_out;
    bool m_pdf = false;
    QString m_target, m_width, m_height;
    QSize m_presets;
    bool m_pdfPreselected = false;
    bool m_stayedOpen = false;
    QStringList m_fileTitles, m_filters;
};

TEST_F(TrendExportTest, JpegOfTheTypedSizeAndAOnePagePdfWithTheChartAtOneAndAHalfTimes)
{
    ASSERT_TRUE(ConnectMeter(20));
    MakeTrend(1);
    m_trend->resize(640, 460);
    m_trend->show();
    QCoreApplication::processEvents();
    // Taken after the widget is shown and its events are processed, when the layout has given the
    // chart its size; the dialog's presets must equal it.
    const QSize client = m_trend->GetChart()->size();
    // The remembered type is set explicitly, so the check for JPEG being preselected does not
    // depend on earlier tests.
    AppCore()->Settings().plotExportTyp = CTrendExport::TYPE_JPEG;

    const QString jpg = m_out.filePath("trend.jpg");
    EXPECT_EQ(Export(false, jpg, "1024", "300"), QDialog::Accepted);
    EXPECT_EQ(m_presets, client);
    EXPECT_FALSE(m_pdfPreselected);
    EXPECT_EQ(QImage(jpg).size(), QSize(1024, 300));
    EXPECT_EQ(m_fileTitles.value(0), "Speichern unter...");
    EXPECT_EQ(m_filters.value(0), "jpg-Files (*.jpg)");
    EXPECT_EQ(AppCore()->Settings().plotExportTyp, CTrendExport::TYPE_JPEG);

    const QString pdf = m_out.filePath("trend.pdf");
    // The default 640 x 480 is typed here too, but does not shape the PDF: its picture is measured
    // from the chart's size below.
    EXPECT_EQ(Export(true, pdf), QDialog::Accepted);
    EXPECT_EQ(AppCore()->Settings().plotExportTyp, CTrendExport::TYPE_PDF);
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "1");
    EXPECT_TRUE(pdftools::Info(pdf, "Page size").startsWith("595 x 842 pts")) << pdftools::Info(pdf, "Page size").toStdString();
    const auto images = pdftools::Images(pdf);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(QSize(images[0].width, images[0].height), TrendPdfPictureSize(client));
    // 600 * 1.5 = 900 and 400 * 1.5 = 600.
    EXPECT_EQ(TrendPdfPictureSize({600, 400}), QSize(900, 600));
    // One address after two exports: the PDF is passed on to be opened, the JPEG is not.
    ASSERT_EQ(m_catcher->urls.size(), 1);
    EXPECT_EQ(m_catcher->urls[0].toLocalFile(), pdf);

    // The picture lies 30 mm from the page's top-left corner, 150 mm wide.
    const QImage page = pdftools::Render(pdf, 72);
    // The box starts null, and uniting it with the first pixel that is not white makes it that
    // pixel; in the end it bounds everything drawn.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    // At 72 dpi a pixel is one point: 30 mm / 25.4 * 72 is about 85, and 150 mm about 425.
    EXPECT_NEAR(box.left(), 85, 2);
    EXPECT_NEAR(box.top(), 85, 2);
    EXPECT_NEAR(box.right(), 85 + 425, 2);

    // The next opening preselects PDF; a cancelled file choice writes nothing.
    EXPECT_EQ(Export(true, QString()), QDialog::Rejected);
    EXPECT_TRUE(m_pdfPreselected);
    // The two files are the JPEG and the PDF from the exports above.
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(TrendExportTest, SizesThatNoImageMayHaveAreRefusedWithAMessage)
{
    ASSERT_TRUE(ConnectMeter(3));
    MakeTrend(0);
    const QString jpg = m_out.filePath("bad.jpg");
    // 10001 is just past the limit for one side. 9000 x 9000 keeps both sides within 1 to 10000
    // and is still refused, so the area is limited as well.
    for (const auto& [w, h] : std::vector<std::pair<QString, QString>>{
             {"0", "480"}, {"640", "-5"}, {"100000", "100000"}, {"10001", "10"}, {"9000", "9000"}})
    {
        // Both records grow with each export, so they are emptied to count only this case's
        // message and dialogs.
        m_boxes.texts.clear();
        m_dialogs.clear();
        EXPECT_EQ(Export(false, jpg, w, h), QDialog::Rejected) << w.toStdString() << " x " << h.toStdString();
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_TRUE(m_boxes.texts[0].startsWith("Breite und Höhe müssen ganze Zahlen von 1 bis 10000 Pixel sein"))
            << m_boxes.texts[0].toStdString();
        EXPECT_EQ(m_dialogs, QStringList{"CTrendExport"}); // no file was asked for
    }
    EXPECT_FALSE(QFile::exists(jpg));
    // Text that is no number keeps the preset.
    m_boxes.texts.clear();
    EXPECT_EQ(Export(false, jpg, "abc", ""), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    EXPECT_EQ(QImage(jpg).size(), m_trend->GetChart()->size());
}

TEST_F(TrendExportTest, APdfThatNothingOpensSaysWhereItLies)
{
    ASSERT_TRUE(ConnectMeter(3));
    MakeTrend(0);
    // From here no program takes the file.
    m_catcher.reset();
    const QString target = m_out.filePath("trend.pdf");
    // The export still returns true: the PDF was written, and only opening it failed.
    EXPECT_TRUE(ExportTrendPdf(m_trend.get(), m_trend->GetChart(), target));
    EXPECT_EQ(m_boxes.texts, QStringList{ResultNotOpenedText(target)});
}

TEST_F(TrendExportTest, PdfTargetThatCannotBeWrittenShowsThePdfErrorAndLeavesNothing)
{
    ASSERT_TRUE(ConnectMeter(3));
    MakeTrend(0);
    // The folder "missing" is never created, so the file cannot be created either and the system
    // reports ENOENT.
    const QString target = m_out.filePath("missing/trend.pdf");
    EXPECT_FALSE(ExportTrendPdf(m_trend.get(), m_trend->GetChart(), target));
    ASSERT_EQ(m_boxes.texts.size(), 1) << m_boxes.texts.join("|").toStdString();
    // The reason in Qt's words, which follow the program's language, not the desktop's.
    EXPECT_EQ(m_boxes.texts[0], "PDF Fehler:\n file (cannot create the file " + target + ": "
                                    + qt_error_string(ENOENT) + ")");
    // Neither a partial file nor the missing folder may be left behind.
    EXPECT_TRUE(QDir(m_out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(m_catcher->urls.isEmpty());
}

// The save dialog names the kind of file in the user's language, in its own word order.
TEST_F(TrendExportTest, TheSaveDialogNamesItsFilesInTheUsersLanguage)
{
    ASSERT_TRUE(ConnectMeter(3));
    MakeTrend(0);
    const struct
    {
        int language;
        const char* filter;
    } cases[] = {{LANG_DE, "jpg-Files (*.jpg)"},
                 {LANG_EN, "JPG files (*.jpg)"},
                 {LANG_ES, "Archivos JPG (*.jpg)"},
                 {LANG_PL, "Pliki JPG (*.jpg)"},
                 {LANG_RU, "Файлы JPG (*.jpg)"}};
    for (const auto& c : cases) {
        SelectTestLanguage(c.language);
        // The filters pile up over the exports; without this, value(0) would stay the first
        // language's.
        m_filters.clear();
        // The empty target cancels the choice: the filter is recorded and no file is written.
        EXPECT_EQ(Export(false, QString()), QDialog::Rejected);
        EXPECT_EQ(m_filters.value(0).toStdString(), c.filter) << c.language;
    }
    // The loop uses EXPECT, not ASSERT, so a failing language does not skip this return to German
    // for later tests.
    SelectTestLanguage(LANG_DE);
}

} // namespace
