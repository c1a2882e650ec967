// Chart export and printing: the JPEG size dialog with its presets, the file choice and
// refused sizes; the print dialog's remembered area and its checks, its paper sources and
// its help, and a printout into a PDF file whose chart fills the chosen rectangle. The
// process sees no print server, so the system has no printer; Qt's PDF output is the
// printer that prints.
#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartExport.h"
#include "gui/widgets/chart/DlgPlotExportJpg.h"
#include "gui/widgets/chart/PEPrint.h"
#include "gui/widgets/chart/PaperSources.h"
#include "support/MessageBoxCapture.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"
#include "support/UrlCatcher.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Before anything asks the print system: a server that is not there, so no printer exists
// whatever the machine has installed.
const bool g_noPrintServer = setenv("CUPS_SERVER", "/nonexistent/quorvalent-test/cups.sock", 1) == 0;

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class ChartExportTest : public ::testing::Test
{
protected:
    ChartExportTest() : m_chart(nullptr, 1001)
    {
        m_chart.resize(640, 480);
        m_chart.show();
        m_chart.SetCurveCount(1);
        m_chart.SetPointCount(3);
        for (int p = 0; p < 3; ++p)
            m_chart.SetPoint(0, p, p, p * p);
        m_chart.EndUpdate();
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog))
            {
                if (m_target.isEmpty())
                    return int(QDialog::Rejected);
                files->selectFile(m_target);
                return int(QDialog::Accepted);
            }
            return m_answer ? m_answer(dialog) : int(QDialog::Rejected);
        });
        sProgramSettings& settings = AppCore()->Settings();
        settings.pePrintBreite = 200;
        settings.pePrintHoehe = 100;
        settings.pePrintRandLinks = 0;
        settings.pePrintRandOben = 0;
        settings.pePrintOrientierung = 0;
        settings.pePrintQuelle = 0;
    }

    ~ChartExportTest() override
    {
        SetModalResponder(m_previousModal);
    }

    // The program's language, which chooses the manual; its table is read from beside the
    // test program, where the program's start-up would have found it.
    void UseLanguage(int language, const char* table)
    {
        AppCore()->SetLanguage(language);
        if (table) {
            ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + table));
            m_boxes.texts.clear();
        }
    }

    CChart m_chart;
    QTemporaryDir m_dir;
    QString m_target;
    CMessageBoxCapture m_boxes;
    std::function<int(QDialog&)> m_answer;
    ModalResponder m_previousModal;
};

TEST_F(ChartExportTest, JpegDialogPresetsTheClientSizeAndWritesTheTypedSize)
{
    QSize preset;
    QString caption;
    QString width = "800", height = "600";
    m_answer = [&](QDialog& dialog) {
        auto& sizes = dynamic_cast<CDlgPlotExportJpg&>(dialog);
        caption = sizes.windowTitle();
        preset = QSize(sizes.WidthEdit()->text().toInt(), sizes.HeightEdit()->text().toInt());
        sizes.WidthEdit()->setText(width);
        sizes.HeightEdit()->setText(height);
        sizes.OnOK();
        return sizes.result();
    };
    m_target = m_dir.filePath("plot.jpg");
    ExportChartJpeg(nullptr, &m_chart, IDS_PLOT_EXPORT_CAPTION);
    EXPECT_EQ(preset, QSize(640, 480));
    EXPECT_EQ(caption, "Plot als jpg-Bild speichern");
    EXPECT_EQ(QImage(m_target).size(), QSize(800, 600));

    // An absurd size is explained and nothing is written; no file is even asked for.
    width = "100000";
    height = "100000";
    m_target = m_dir.filePath("huge.jpg");
    ExportChartJpeg(nullptr, &m_chart, IDS_RAW_EXPORT_CAPTION);
    EXPECT_EQ(caption, "Rohdaten als Bild speichern");
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(m_target));

    // A cancelled file choice writes nothing either.
    width = "320";
    height = "200";
    m_target.clear();
    ExportChartJpeg(nullptr, &m_chart, IDS_PLOT_EXPORT_CAPTION);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"plot.jpg"});
}

// A picture that meets a full disk leaves the old one as it was, and the user learns why.
TEST_F(ChartExportTest, AJpegOnAFullDiskKeepsTheOldPictureAndSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    m_answer = [](QDialog& dialog) {
        auto& sizes = dynamic_cast<CDlgPlotExportJpg&>(dialog);
        sizes.OnOK();
        return sizes.result();
    };
    m_target = disk.Path("plot.jpg");
    ExportChartJpeg(nullptr, &m_chart, IDS_PLOT_EXPORT_CAPTION);
    QFile file(m_target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_FALSE(before.isEmpty());
    disk.Fill();
    ExportChartJpeg(nullptr, &m_chart, IDS_PLOT_EXPORT_CAPTION);
    disk.Free();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(m_boxes.texts, QStringList{FullDiskSaveMessage(m_target)});
}

TEST_F(ChartExportTest, PrintDialogRaisesSmallSizesAndKeepsBadValuesOpen)
{
    AppCore()->Settings().pePrintBreite = 5;
    AppCore()->Settings().pePrintRandOben = 3;
    CPEPrint dialog(nullptr, "Trend");
    EXPECT_EQ(dialog.windowTitle(), "Trend drucken");
    EXPECT_EQ(dialog.Edit(CPEPrint::IDC_WIDTH)->text(), "20");
    EXPECT_EQ(AppCore()->Settings().pePrintBreite, 20);
    EXPECT_EQ(dialog.Edit(CPEPrint::IDC_HEIGHT)->text(), "100");
    EXPECT_EQ(dialog.Edit(CPEPrint::IDC_TOP)->text(), "3");

    dialog.show();
    const struct
    {
        int id;
        const char* text;
    } bad[] = {{CPEPrint::IDC_WIDTH, "0"}, {CPEPrint::IDC_HEIGHT, "x"}, {CPEPrint::IDC_TOP, "-1"}, {CPEPrint::IDC_LEFT, ""}};
    for (const auto& b : bad)
    {
        dialog.Edit(b.id)->setText(b.text);
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible()) << b.id;
        EXPECT_EQ(dialog.focusWidget(), dialog.Edit(b.id)) << b.id;
        dialog.Edit(b.id)->setText("7");
    }
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AppCore()->Settings().pePrintBreite, 7);
    EXPECT_EQ(AppCore()->Settings().pePrintRandOben, 7);
    EXPECT_EQ(AppCore()->Settings().pePrintOrientierung, CPEPrint::ORIENTATION_PORTRAIT);
}

TEST_F(ChartExportTest, PrintoutFillsTheChosenRectangleOnThePage)
{
    const QString pdf = m_dir.filePath("print.pdf");
    QRectF paper;
    QPrinter::PaperSource source = QPrinter::Lower;
    m_answer = [&](QDialog& dialog) {
        auto& print = dynamic_cast<CPEPrint&>(dialog);
        print.Edit(CPEPrint::IDC_WIDTH)->setText("150");
        print.Edit(CPEPrint::IDC_LEFT)->setText("15");
        print.Edit(CPEPrint::IDC_TOP)->setText("25");
        print.Printer().setOutputFileName(pdf);
        print.OnOK();
        paper = print.Printer().pageLayout().paintRect(QPageLayout::Point);
        source = print.Printer().paperSource();
        return print.result();
    };
    PrintChart(nullptr, &m_chart, QString());
    ASSERT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(' ').toStdString();
    // Qt's PDF output names no paper source: the automatic one, kept with the print settings.
    EXPECT_EQ(source, QPrinter::Auto);
    EXPECT_EQ(AppCore()->Settings().pePrintQuelle, PAPER_BIN_AUTO);
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "1");
    const QImage page = pdftools::Render(pdf, 72);
    ASSERT_FALSE(page.isNull());
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    // The chart's white background cannot be seen: its frame and texts lie inside the
    // rectangle of 150 x 100 mm at 15 mm, 25 mm from the printable area's corner.
    constexpr double PT = 72 / 25.4;
    const QRectF want(paper.left() + 15 * PT, paper.top() + 25 * PT, 150 * PT, 100 * PT);
    EXPECT_GE(box.left(), want.left() - 1);
    EXPECT_GE(box.top(), want.top() - 1);
    EXPECT_LE(box.right(), want.right() + 1);
    EXPECT_LE(box.bottom(), want.bottom() + 1);
    EXPECT_GT(box.width(), want.width() * 0.8);
    EXPECT_GT(box.height(), want.height() * 0.8);

    // A printer that cannot start gives the printer warning.
    m_answer = [&](QDialog& dialog) {
        auto& print = dynamic_cast<CPEPrint&>(dialog);
        print.Printer().setOutputFileName(m_dir.filePath("missing/print.pdf"));
        print.OnOK();
        return print.result();
    };
    PrintChart(nullptr, &m_chart, QString());
    EXPECT_EQ(m_boxes.texts, QStringList{"Fehler bei Druckerinitialisierung"});
}

TEST_F(ChartExportTest, PaperSourcesAreTheNamedOnesAPrinterOffersElseTheAutomaticOne)
{
    const auto names = [](const std::vector<sPaperSource>& sources) {
        QStringList list;
        for (const sPaperSource& s : sources)
            list << QStringLiteral("%1 %2").arg(s.bin).arg(s.name);
        return list;
    };
    EXPECT_EQ(names(PaperSourcesOf(QList<QVariant>{})), QStringList{"7 Automatisch"});
    // A driver's own bin (above the named ones) cannot be named and is left out.
    const QList<QVariant> offered = {int(QPrinter::Lower), int(QPrinter::Manual), 260, int(QPrinter::Auto)};
    EXPECT_EQ(names(PaperSourcesOf(offered)), QStringList({"2 Unterer Schacht", "4 Manuelle Zufuhr", "7 Automatisch"}));
    EXPECT_EQ(names(PaperSourcesOf(QList<QVariant>{260})), QStringList{"7 Automatisch"});
}

TEST_F(ChartExportTest, WithoutPrintersTheDialogOffersTheAutomaticSourceAndKeepsIt)
{
    ASSERT_TRUE(g_noPrintServer);
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    const struct
    {
        int remembered;
        bool ok;
        int kept;
    } cases[] = {
        {0, true, PAPER_BIN_AUTO}, // first confirmed dialog
        {4, true, PAPER_BIN_AUTO}, // a manual feed the printer does not offer
        {4, false, 4},             // cancelled: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        AppCore()->Settings().pePrintQuelle = c.remembered;
        CPEPrint dialog(nullptr, "Trend");
        dialog.show();
        EXPECT_EQ(qobject_cast<QLabel*>(FindCtrl(&dialog, 1099))->text(), "kein Drucker");
        const auto* label = qobject_cast<QLabel*>(FindCtrl(&dialog, 1090));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Quelle");
        const auto* sources = qobject_cast<QComboBox*>(FindCtrl(&dialog, 1138));
        ASSERT_NE(sources, nullptr);
        EXPECT_EQ(Items(sources), QStringList{"Automatisch"});
        EXPECT_EQ(sources->currentText(), "Automatisch");
        if (c.ok) {
            dialog.OnOK();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.Printer().paperSource(), QPrinter::Auto);
        } else {
            dialog.reject();
        }
        EXPECT_EQ(AppCore()->Settings().pePrintQuelle, c.kept);
    }
}

// Qt's own number fields, the page setup's margins, write numbers as the language does.
TEST_F(ChartExportTest, PageSetupWritesNumbersAsTheLanguageDoes)
{
    const struct
    {
        int language;
        const char* table;
        char point;
    } cases[] = {{1, "en_US", '.'}, {2, "ru_RU", ','}, {0, nullptr, ','}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language, c.table);
        CPEPrint dialog(nullptr, "Trend");
        QPageSetupDialog setup(&dialog.Printer(), &dialog);
        setup.show();
        QCoreApplication::processEvents();
        QStringList margins;
        for (const QDoubleSpinBox* box : setup.findChildren<QDoubleSpinBox*>())
            if (box->isVisibleTo(&setup))
                margins << box->text();
        ASSERT_FALSE(margins.isEmpty());
        for (const QString& margin : margins)
            EXPECT_TRUE(margin.contains(QLatin1Char(c.point))) << margin.toStdString();
    }
    UseLanguage(0, nullptr);
}

TEST_F(ChartExportTest, PrintDialogPictures)
{
    // For a person to look at and for the manual, in German and English.
    QDir gallery(QStringLiteral(QV_GALLERY_DIR));
    gallery.mkpath(QStringLiteral("."));
    const struct
    {
        int language;
        const char* table;
        const char* name;
    } shots[] = {{0, nullptr, "de-print-dialog"}, {1, "en_US", "en-print-dialog"}};
    for (const auto& shot : shots) {
        UseLanguage(shot.language, shot.table);
        CPEPrint dialog(nullptr, "Trend");
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(gallery.filePath(QLatin1String(shot.name) + ".png"))) << shot.name;
    }
    UseLanguage(0, nullptr);
}

TEST_F(ChartExportTest, HelpOpensTheManualsChapterOnPrinting)
{
    // The manuals are built beside the test programs.
    const QString programDir = AppCore()->GetProgramDir();
    AppCore()->SetProgramDir(QCoreApplication::applicationDirPath());
    const struct
    {
        int language;
        const char* table;
        const char* file;
        const char* help;
        const char* heading;
    } cases[] = {
        {0, nullptr, "Doku_de/Quorvalent_de_printing.pdf", "Hilfe", "Diagramme drucken und speichern"},
        {1, "en_US", "Doku_en/Quorvalent_en_printing.pdf", "Help", "Printing and saving charts"},
        {4, "es_ES", "Doku_en/Quorvalent_en_printing.pdf", "Ayuda", "Printing and saving charts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language, c.table);
        CUrlCatcher desktop;
        CPEPrint dialog(nullptr, "Trend");
        auto* help = qobject_cast<QPushButton*>(FindCtrl(&dialog, 1038));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), QString::fromUtf8(c.help));
        help->click();
        ASSERT_EQ(desktop.urls.size(), 1);
        const QString path = desktop.urls.front().toLocalFile();
        EXPECT_EQ(path, QCoreApplication::applicationDirPath() + '/' + QLatin1String(c.file));
        EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(' ').toStdString();
        // The chapter alone, as a PDF reader sees it: it begins with its heading.
        const QString text = pdftools::Text(path).simplified();
        EXPECT_TRUE(text.contains(QLatin1String(c.heading))) << text.left(200).toStdString();
        EXPECT_LT(text.indexOf(QLatin1String(c.heading)), 40) << text.left(200).toStdString();
    }
    UseLanguage(0, nullptr);
    AppCore()->SetProgramDir(programDir);
}

} // namespace
