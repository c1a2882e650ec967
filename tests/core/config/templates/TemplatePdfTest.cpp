// Templates rendered into PDF files that a hostile or careless template would make huge:
// one picture drawn by many lines, a picture that alone outgrows a report, and templates of
// too many pages or too long a line, which are refused with a message before anything is
// written. The files are read back with poppler.
#include "core/config/templates/TemplatePdf.h"
#include "core/config/templates/TemplateRenderer.h"
#include "core/platform/RuntimeLocale.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A template of pictures and plain texts needs no meter.
class CNoValues : public CTemplateValues
{
public:
    ETemplateValue Text(ETemplateMacro, const QString&, QString&) override { return TPL_VALUE_UNKNOWN; }
    ETemplateValue StandardLine(const QString&, std::array<QString, 4>&) override { return TPL_VALUE_UNKNOWN; }
};

class TemplatePdfTest : public ::testing::Test
{
protected:
    // The messages' numbers in German.
    void SetUp() override { SelectRuntimeLocale(0); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    sTemplatePdfResult Write(const QStringList& lines, const QString& pdf)
    {
        sTemplatePdfInput input;
        input.lines = lines;
        input.imageFolder = m_dir.path();
        input.progress = progress;
        return WriteTemplatePdf(pdf, input, m_values);
    }

    // A photo-like JPEG of several megabytes: noise compresses badly.
    QString NoisePicture(const QString& name)
    {
        QImage noise(1000, 1000, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = random.generate();
        }
        const QString path = Path(name);
        EXPECT_TRUE(noise.save(path, "JPEG", 100));
        return path;
    }

    QTemporaryDir m_dir;
    CNoValues m_values;
    std::function<bool(int, int)> progress;
};

// A hundred lines over four pages draw one picture of megabytes: it is read and embedded
// once, so the report is hardly larger than the picture, and every place shows the same
// object of the file.
TEST_F(TemplatePdfTest, APictureThatManyLinesDrawIsEmbeddedOnce)
{
    const qint64 pictureBytes = QFileInfo(NoisePicture("gross.jpg")).size();
    ASSERT_GT(pictureBytes, 1'000'000);
    QStringList lines;
    for (int i = 0; i < 100; ++i) {
        if (i > 0 && i % 25 == 0)
            lines << "$(FF)";
        // Named in two ways, the same file.
        lines << QStringLiteral("$(JPG:h=1:y=%1)%2").arg(i % 25 + 2).arg(i % 2 ? Path("gross.jpg") : "gross.jpg");
    }
    const QString pdf = Path("bilder.pdf");
    const sTemplatePdfResult result = Write(lines, pdf);
    ASSERT_TRUE(result.written) << result.stopped.toStdString();
    EXPECT_EQ(result.missingValues, "");
    EXPECT_LT(QFileInfo(pdf).size(), pictureBytes + 200'000) << QFileInfo(pdf).size();
    const QList<pdftools::sImageEntry> images = pdftools::Images(pdf);
    EXPECT_EQ(images.size(), 100);
    QSet<int> objects;
    for (const pdftools::sImageEntry& image : images)
        objects.insert(image.object);
    EXPECT_EQ(objects.size(), 1);
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "4");
}

// A picture that alone would make the report larger than the program writes ends the run
// with a message before the file is read (this one's 70 MB are a hole on the disk), and no
// PDF is written; a picture that the library cannot read is only missing.
TEST_F(TemplatePdfTest, APictureThatWouldMakeTheReportTooLargeEndsTheRun)
{
    QFile huge(Path("riesig.jpg"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_EQ(huge.write("\xFF\xD8\xFF"), 3);
    ASSERT_TRUE(huge.resize(70 * 1024 * 1024));
    huge.close();
    QFile broken(Path("kaputt.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    ASSERT_EQ(broken.write("\x89PNG kaputt"), 11);
    broken.close();

    const QString pdf = Path("zu-gross.pdf");
    QElapsedTimer timer;
    timer.start();
    const sTemplatePdfResult result = Write({"$(TEXT)Anfang", "$(JPG)kaputt.png", "$(JPG)riesig.jpg"}, pdf);
    EXPECT_LT(timer.elapsed(), TimeBoundMs(2000));
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.stopped, "Mit Zeile 3 der Vorlage würde das Protokoll größer als 64,0 MB; so große Protokolle "
                              "schreibt das Programm nicht. Es wurde nicht erstellt.");
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Without it the report is written, the unreadable picture marked.
    const sTemplatePdfResult without = Write({"$(TEXT)Anfang", "$(JPG)kaputt.png"}, pdf);
    EXPECT_TRUE(without.written);
    EXPECT_EQ(without.missingValues, "Zeile 2: kaputt.png: File nicht gefunden\n");
}

// More pages than a PDF file holds, a line of five million characters, or a text longer
// than the library draws: each ends the run at once, with a message that says what was
// too large, and nothing is written.
TEST_F(TemplatePdfTest, TooManyPagesOrTooLongALineEndTheRunWithTheirReason)
{
    const struct
    {
        const char* name;
        QStringList lines;
        const char* message;
    } cases[] = {
        {"pages", QStringList(CTemplateRenderer::MAX_PAGES, QStringLiteral("$(FF)")),
         "Das Protokoll hätte 32768 Seiten, mehr als eine PDF-Datei halten kann (höchstens 32767). Es wurde nicht "
         "erstellt."},
        {"a line", {"$(TEXT)Anfang", "$(TEXT)" + QString(5'000'000, u'x')},
         "Zeile 2 der Vorlage hat 5000007 Zeichen, mehr als eine Zeile haben kann (höchstens 65535). Das Protokoll "
         "wurde nicht erstellt."},
        {"a text", {"$(TEXT)" + QString(40'000, QChar(0x0416))},
         "Zeile 1 der Vorlage ergibt einen Text von 80000 Bytes, mehr als eine Zeile der PDF-Datei halten kann "
         "(höchstens 65535). Das Protokoll wurde nicht erstellt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Path("t.pdf");
        QElapsedTimer timer;
        timer.start();
        const sTemplatePdfResult result = Write(c.lines, pdf);
        EXPECT_LT(timer.elapsed(), TimeBoundMs(2000));
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.stopped, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// A cancel from the progress ends the run; nothing is written and nothing is said.
TEST_F(TemplatePdfTest, ACancelledRunWritesNothing)
{
    int told = 0;
    progress = [&told](int, int) { return ++told < 2; };
    const QString pdf = Path("abgebrochen.pdf");
    const sTemplatePdfResult result = Write({"$(TEXT)1", "$(FF)", "$(TEXT)2"}, pdf);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.stopped, "");
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
