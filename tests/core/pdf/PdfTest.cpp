// The PDF layer, read back with poppler's tools: text at its top-left position, lines,
// dashes, colours and pictures, fonts and text width, and the error codes of saving and
// of pictures that cannot be read.
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfFontFile.h"
#include "core/pdf/PdfImage.h"
#include "core/pdf/PdfOutput.h"
#include "core/ui/images/PngIds.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double MM = PDF_POINTS_PER_MM;
constexpr int RENDER_DPI = 144; // two pixels per point

// Gives each test a fresh temporary directory, so the tests can reuse file names and nothing
// outlives them. The tests save a document there and judge the file with pdftools or catch the
// error code through CodeOf.
class PdfTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The format is passed apart from the name, so the extension does not decide the contents. The
    // picture is one plain colour, which makes a single pixel enough to recognise it on a rendered
    // page.
    QString WritePicture(const QString& name, const char* format, QSize size, QColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Path(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Gives -1 when the call raises no CPdfError, so a call that wrongly succeeds fails the
    // comparison with the expected code. Other exceptions are not caught here.
    static long CodeOf(const std::function<void()>& run)
    {
        try
        {
            run();
        }
        catch (const CPdfError& e)
        {
            return e.Code();
        }
        return -1;
    }

    QTemporaryDir m_dir;
};

// Takes points from the page's top-left corner. At 144 dpi the factor is 2, so the point (120, 25)
// reads pixel (240, 50).
QColor PixelAtPoint(const QImage& page, double x, double y)
{
    return page.pixelColor(qRound(x * RENDER_DPI / 72.0), qRound(y * RENDER_DPI / 72.0));
}

TEST_F(PdfTest, SmallDocumentReadsBackWithTextLinesColoursAndPictures)
{
    const QString png = WritePicture("green.png", "PNG", {120, 80}, Qt::green);
    const QString jpg = WritePicture("blue.jpg", "JPG", {301, 220}, Qt::blue);
    const QString pdf = Path("small.pdf");
    {
        // The document and its page live only in this block; the checks after it rely on the saved
        // file alone.
        CPdfDocument doc;
        const int regular = doc.AddTrueTypeFont("Arial Unicode MS Standard", false);
        const int bold = doc.AddTrueTypeFont("Arial Unicode MS Standard", true);
        // Asking again for the same face and weight returns the font already added; bold is a font
        // of its own.
        EXPECT_EQ(doc.AddTrueTypeFont("Arial Unicode MS Standard", false), regular);
        EXPECT_NE(bold, regular);
        int w = 0, h = 0;
        const int green = PdfAddImageFile(doc, png, w, h);
        EXPECT_EQ(QSize(w, h), QSize(120, 80));
        const int blue = PdfAddImageFile(doc, jpg, w, h);
        EXPECT_EQ(QSize(w, h), QSize(301, 220));
        ASSERT_EQ(doc.AppendStandardPage(PDF_PORTRAIT), 0);

        CPdfCanvas page(doc, 0);
        page.SelectFont(regular, 5 * MM);
        page.SetColors(PdfColorFromRgb(0x000000, 1));
        page.ShowText(20 * MM, 20 * MM, 0, QStringLiteral("Grüße Ärger"));
        page.SelectFont(bold, 5 * MM);
        page.ShowText(20 * MM, 40 * MM, 0, QStringLiteral("Проверка"));

        // A solid black line and a dashed red one below it, 1 mm wide.
        page.SetLineWidth(1 * MM);
        page.MoveTo(20 * MM, 60 * MM);
        page.LineTo(120 * MM, 60 * MM);
        page.Stroke();
        // Red is the lowest byte of the colour number: 0x0000FF is pure red, and 0x00CCFF below is
        // red 255, green 204, blue 0.
        page.SetStrokeColor(PdfColorFromRgb(0x0000FF, 1));
        page.SetDash();
        page.MoveTo(20 * MM, 70 * MM);
        page.LineTo(120 * MM, 70 * MM);
        page.Stroke();
        page.SetSolid();

        // An amber square given by its lower-right and upper-left corners, a filled circle.
        page.SetFillColor(PdfColorFromRgb(0x00CCFF, 1));
        page.Rectangle(60 * MM, 100 * MM, 20 * MM, 80 * MM);
        page.Fill();
        page.SetFillColor(PdfColorFromRgb(0x00BD84, 1));
        page.Circle(100 * MM, 90 * MM, 10 * MM);
        page.Fill();

        page.PlaceImage(green, 20 * MM, 120 * MM, 60 * MM, 40 * MM);
        // The height follows from the picture's 301 x 220 pixels, about 43.9 mm, so the
        // proportions are kept.
        page.PlaceImage(blue, 100 * MM, 120 * MM, 60 * MM, 60 * MM * 220 / 301);
        // Placing PDF_NO_IMAGE draws nothing and raises no error, so a caller may pass on the
        // result of a failed load. The file still lists just two pictures.
        page.PlaceImage(PDF_NO_IMAGE, 0, 0, 10, 10);
        page.Close();
        PdfSaveToFile(doc, pdf);
    }

    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "1");
    EXPECT_TRUE(pdftools::Info(pdf, "Page size").startsWith("595 x 842 pts")) << pdftools::Info(pdf, "Page size").toStdString();
    const QString text = pdftools::Text(pdf);
    EXPECT_TRUE(text.contains("Grüße Ärger")) << text.toStdString();
    EXPECT_TRUE(text.contains("Проверка")) << text.toStdString();
    const QString fonts = pdftools::Run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("LiberationSans ") || fonts.contains("LiberationSans\n")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.toStdString();
    // The fonts' text maps are ones the reader takes without a word.
    EXPECT_EQ(pdftools::Complaints("pdffonts", {pdf}), "");
    EXPECT_EQ(pdftools::Complaints("pdftotext", {pdf, "-"}), "");

    // The text's line starts at its top-left corner: the glyphs' box lies just below y.
    for (const auto& [word, box] : pdftools::Words(pdf))
        if (word == "Grüße")
        {
            EXPECT_NEAR(box.left(), 20 * MM, 1.0);
            EXPECT_NEAR(box.top(), 20 * MM, 1.5);
        }

    const auto images = pdftools::Images(pdf);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(120, 80));
    EXPECT_EQ(QSize(images[1].width, images[1].height), QSize(301, 220));

    const QImage page = pdftools::Render(pdf, RENDER_DPI);
    ASSERT_FALSE(page.isNull());
    // Solid line: dark all along; dashed line: 2 pt on, 2 pt off, in red.
    int solidDark = 0, dashRed = 0, dashWhite = 0;
    // The walk runs from 30 to 110 mm and so stays 10 mm inside both ends of the lines. A step of
    // half a point is one pixel at this resolution.
    for (double x = 30 * MM; x < 110 * MM; x += 0.5)
    {
        solidDark += PixelAtPoint(page, x, 60 * MM).lightness() < 64;
        const QColor c = PixelAtPoint(page, x, 70 * MM);
        dashRed += c.red() > 200 && c.green() < 80;
        dashWhite += c.lightness() > 240;
    }
    // About 453 samples: 80 mm are some 226.8 points, taken in half-point steps.
    const int samples = static_cast<int>(80 * MM / 0.5);
    EXPECT_GE(solidDark, samples - 1);
    // Equal dashes and gaps give about 226 samples each. The tolerance of a sixth, 75, leaves room
    // for blended pixels at the dash edges, which count as neither red nor white.
    EXPECT_NEAR(dashRed, samples / 2, samples / 6);
    EXPECT_NEAR(dashWhite, samples / 2, samples / 6);
    EXPECT_EQ(PixelAtPoint(page, 40 * MM, 90 * MM), QColor(255, 204, 0));
    EXPECT_EQ(PixelAtPoint(page, 100 * MM, 90 * MM), QColor(0x84, 0xBD, 0x00));
    // The green picture was placed at (20, 120) with 60 x 40 mm, so (50, 140) is its centre: y
    // names the top edge. The next probe lies 5 mm to its left, on bare paper.
    EXPECT_EQ(PixelAtPoint(page, 50 * MM, 140 * MM), QColor(0, 255, 0));
    EXPECT_EQ(PixelAtPoint(page, 15 * MM, 140 * MM), QColor(Qt::white));
}

TEST_F(PdfTest, TextWidthAgreesWithTheFontsMetricsAndMeasuresLatinOneAsH)
{
    CPdfDocument doc;
    const int font = doc.AddTrueTypeFont("Arial", false);
    doc.AppendStandardPage(PDF_LANDSCAPE);
    EXPECT_EQ(doc.GetPageSize(0), QSizeF(842, 595));
    CPdfCanvas page(doc, 0);
    constexpr double SIZE = 20;
    page.SelectFont(font, SIZE);

    // The advance widths of the TrueType file itself.
    const sFontFile file = FindFontFile("Arial", false);
    ASSERT_TRUE(file.path.contains("LiberationSans")) << file.path.toStdString();
    // At a pixel size of 1000 each advance reads directly as thousandths of the font size, the
    // same measure the PDF uses.
    const QRawFont raw(QString::fromUtf8(file.path), 1000, QFont::PreferNoHinting);
    ASSERT_TRUE(raw.isValid());
    for (const QString& text : {QStringLiteral("Hello, world"), QStringLiteral("GrHHe"), QStringLiteral("€ 1.234,56")})
    {
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        double width = 0;
        for (const QPointF& advance : raw.advancesForGlyphIndexes(glyphs))
            width += advance.x();
        // The PDF keeps each glyph's advance in whole thousandths of the size.
        EXPECT_NEAR(page.TextWidth(text), width * SIZE / 1000.0, text.size() * SIZE / 1000.0) << text.toStdString();
    }

    // The last argument is the number of characters measured. The letters ü and ß lie in Latin-1
    // beyond ASCII and are measured as H, so five characters of "Grüße" are as wide as "GrHHe" and
    // three as wide as "GrH".
    EXPECT_DOUBLE_EQ(PdfTextWidth(page, QStringLiteral("Grüße"), 5), page.TextWidth("GrHHe"));
    EXPECT_DOUBLE_EQ(PdfTextWidth(page, QStringLiteral("€"), 1), page.TextWidth(QStringLiteral("€")));
    // The euro sign is outside Latin-1 and keeps its own width. This check shows that its width
    // differs from that of H, without which the line above would prove nothing.
    EXPECT_NE(page.TextWidth(QStringLiteral("€")), page.TextWidth("H"));
    EXPECT_DOUBLE_EQ(PdfTextWidth(page, QStringLiteral("Grüße"), 3), page.TextWidth("GrH"));
}

TEST_F(PdfTest, ColourRecordAndFontFaces)
{
    const sPdfColor amber = PdfColorFromRgb(0x00CCFF, 1);
    EXPECT_EQ(amber.kind, PDF_COLOR_RGB);
    EXPECT_DOUBLE_EQ(amber.value[0], 1.0);
    // 0xCC is 204, and 204 / 255 is 0.8.
    EXPECT_DOUBLE_EQ(amber.value[1], 0.8);
    EXPECT_DOUBLE_EQ(amber.value[2], 0.0);
    // The second argument scales the channel: full red, 1.0, times 0.5.
    EXPECT_DOUBLE_EQ(PdfColorFromRgb(0x0000FF, 0.5).value[0], 0.5);

    EXPECT_EQ(FontFamilyForFace("Arial Unicode MS Standard"), "Arial");
    EXPECT_EQ(FontFamilyForFace("Arial Unicode MS"), "Arial");
    EXPECT_EQ(FontFamilyForFace("Arial"), "Arial");
    EXPECT_TRUE(FindFontFile("Arial", true).path.contains("LiberationSans-Bold"));
}

TEST_F(PdfTest, UnwritableTargetRaisesCreateErrorAndLeavesNothing)
{
    QDir(m_dir.path()).mkdir("folder");
    // Two ways to fail on creation: the parent directory does not exist, or the target is itself a
    // directory.
    for (const QString& target : {Path("missing/out.pdf"), Path("folder")})
    {
        CPdfDocument doc;
        doc.AppendStandardPage(PDF_PORTRAIT);
        EXPECT_EQ(CodeOf([&] { PdfSaveToFile(doc, target); }), PDF_ERR_CREATE) << target.toStdString();
    }
    // The upper 16 bits hold the level and the lower 16 the code within it: 0x20004 is level 2,
    // code 4.
    EXPECT_EQ(PDF_ERR_CREATE, 0x20004);
    EXPECT_EQ(PdfErrorText(CPdfError(PDF_ERR_CREATE)), "file (cannot create the file)");
    // Neither a partial output nor a temporary file may stay behind after the failed saves.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"folder"});

    // A good save replaces an existing file whole.
    QFile old(Path("out.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Far larger than a one-page document, so a tail left over from the old contents would show in
    // the size check.
    old.write(QByteArray(100000, 'x'));
    old.close();
    CPdfDocument doc;
    doc.AppendStandardPage(PDF_PORTRAIT);
    PdfSaveToFile(doc, Path("out.pdf"));
    EXPECT_EQ(pdftools::Info(Path("out.pdf"), "Pages"), "1");
    EXPECT_LT(QFileInfo(Path("out.pdf")).size(), 100000);
}

TEST_F(PdfTest, UnreadablePicturesGiveTheirCodesOrNoImage)
{
    QFile x(Path("x.png"));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write("X not a picture");
    x.close();
    QFile broken(Path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The eight signature bytes are correct, so the file is taken for a PNG and fails only in the
    // library's reader. The file x.png has the extension alone and is already refused as an
    // invalid image.
    broken.write("\x89PNG\r\n\x1a\n and then nothing sensible");
    broken.close();

    CPdfDocument doc;
    EXPECT_EQ(CodeOf([&] { PdfLoadImageFile(doc, Path("absent.png"), 0); }), PDF_ERR_OPEN_READ);
    EXPECT_EQ(PdfErrorText(CPdfError(PDF_ERR_OPEN_READ)), "file (cannot open the file for reading)");
    const long kind = CodeOf([&] { PdfLoadImageFile(doc, Path("x.png"), 0); });
    // The shift leaves the level, which tells a general error from a file error.
    EXPECT_EQ(kind >> 16, PDF_LEVEL_GENERAL);
    EXPECT_EQ(PdfErrorText(CPdfError(kind)), "general (invalid image)");
    const long png = CodeOf([&] { PdfLoadImageFile(doc, Path("broken.png"), 0); });
    EXPECT_EQ(png, PdfLibraryErrorCode(HPDF_INVALID_PNG_IMAGE)) << std::hex << png;

    // Starting at -1 lets the check after the loop show that a failed load leaves the caller's
    // size alone.
    int w = -1, h = -1;
    for (const QString& name : {QStringLiteral("absent.png"), QStringLiteral("x.png"), QStringLiteral("broken.png")})
        EXPECT_EQ(PdfAddImageFile(doc, Path(name), w, h), PDF_NO_IMAGE) << name.toStdString();
    EXPECT_EQ(w, -1);

    // The document is still good after the caught errors.
    const QString bmp = WritePicture("red.bmp", "BMP", {30, 20}, Qt::red);
    // Index 0: the failed loads before it used up no picture number.
    EXPECT_EQ(PdfAddImageFile(doc, bmp, w, h), 0);
    EXPECT_EQ(QSize(w, h), QSize(30, 20));
    doc.AppendStandardPage(PDF_PORTRAIT);
    PdfSaveToFile(doc, Path("after.pdf"));
    EXPECT_EQ(pdftools::Images(Path("after.pdf")).size(), 0); // added, never placed
    EXPECT_EQ(pdftools::Info(Path("after.pdf"), "Pages"), "1");
}

TEST_F(PdfTest, ReportPictureIsTheSitesJpgOrTheBuiltInOne)
{
    const QString own = WritePicture("site.JPG", "JPEG", {40, 30}, Qt::blue);
    const QString png = WritePicture("site.png", "PNG", {40, 30}, Qt::blue);
    // The same bytes as site.JPG under another extension, so the refusal below can come only from
    // the name.
    QFile::copy(own, Path("site.jpeg"));
    CPdfDocument doc;
    struct sCase
    {
        QString path;
        int image;
        QSize size;
    };
    // The cases run in order on one document and the numbers depend on it. Refused pictures take
    // no number, and the built-in picture is added anew each time, first as 1 and then as 2.
    const sCase cases[] = {
        {own, 0, {40, 30}},                      // the extension test ignores case
        {png, PDF_NO_IMAGE, {-1, -1}},           // another kind: no picture at all
        {Path("site.jpeg"), PDF_NO_IMAGE, {-1, -1}},
        {QString(), 1, {301, 220}},              // none named: the built-in picture
        {Path("absent.jpg"), 2, {301, 220}},
    };
    for (const sCase& c : cases)
    {
        // Reset for each case, so an expected size of -1 x -1 means the call wrote nothing.
        int w = -1, h = -1;
        EXPECT_EQ(PdfAddReportImage(doc, c.path, w, h), c.image) << c.path.toStdString();
        EXPECT_EQ(QSize(w, h), c.size) << c.path.toStdString();
    }
    doc.AppendStandardPage(PDF_PORTRAIT);
    PdfSaveToFile(doc, Path("report.pdf"));
    EXPECT_EQ(pdftools::Info(Path("report.pdf"), "Pages"), "1");
}

TEST_F(PdfTest, TransparencyIsKeptForPictureFilesAndFlattenedForProgramPictures)
{
    QImage shaded(40, 30, QImage::Format_ARGB32);
    // Alpha 128 of 255 is just over half opaque.
    shaded.fill(QColor(255, 0, 0, 128));
    ASSERT_TRUE(shaded.save(Path("shaded.png")));

    CPdfDocument doc;
    // The last argument is the background the picture is blended onto, here white, so it needs no
    // mask in the file.
    const int logo = PdfAddPngResource(doc, IDP_APP, 0xFFFFFF);
    ASSERT_NE(logo, PDF_NO_IMAGE);
    // An unknown resource number gives PDF_NO_IMAGE, not an exception.
    EXPECT_EQ(PdfAddPngResource(doc, 99999, 0xFFFFFF), PDF_NO_IMAGE);
    int w = 0, h = 0;
    const int file = PdfAddImageFile(doc, Path("shaded.png"), w, h);
    ASSERT_NE(file, PDF_NO_IMAGE);
    doc.AppendStandardPage(PDF_PORTRAIT);
    {
        // Close is not called here; the canvas ends with this block, before the document is saved.
        CPdfCanvas page(doc, 0);
        page.PlaceImage(logo, 10, 10, 50, 50);
        page.PlaceImage(file, 100, 10, 40, 30);
    }
    PdfSaveToFile(doc, Path("logo.pdf"));
    const auto images = pdftools::Images(Path("logo.pdf"));
    // Two pictures give three entries, because poppler lists a soft mask separately, after the
    // picture it belongs to.
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].type, "image"); // the program's picture: no soft mask
    EXPECT_EQ(images[0].width, doc.Image(logo).width);
    EXPECT_EQ(images[1].type, "image");
    EXPECT_EQ(images[2].type, "smask");
    EXPECT_EQ(QSize(images[2].width, images[2].height), QSize(40, 30));
    // Half-transparent red over white.
    const QImage page = pdftools::Render(Path("logo.pdf"), RENDER_DPI);
    // The point (120, 25) is the centre of the 40 x 30 picture placed at (100, 10). White shows
    // through by 1 - 128 / 255, so green becomes 127 while red stays 255.
    const QColor c = PixelAtPoint(page, 120, 25);
    EXPECT_EQ(c.red(), 255);
    EXPECT_NEAR(c.green(), 127, 3);
}

} // namespace
