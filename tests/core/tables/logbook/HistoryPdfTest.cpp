// The meter history's PDF, read back with poppler's tools: pages, the page head and the
// header row on every page, the rows in order with their umlauts, their positions, the
// site's picture, and a target that cannot be written.
#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/logbook/HistoryPdf.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/TimeUtils.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double MM = PDF_POINTS_PER_MM;
constexpr std::int64_t NOW = 1772442000; // 2026-03-02, the time under the title

class HistoryPdfTest : public ::testing::Test
{
protected:
    void SetUp() override { SelectRuntimeLocale(0); }

    static CLogTable History(int rows)
    {
        CLogTable t;
        t.kind = LOG_KIND_HISTORY;
        t.headers = {"Zeit", "USM", "Benutzer", "Ereignis"};
        for (int i = 1; i <= rows; ++i)
            t.rows.push_back({{FormatTime(NOW - 60 * (rows - i), false, false), QString::fromUtf8("Süd"),
                               QString::fromUtf8("Prüfer"),
                               QString::fromUtf8("Zähler %1 geändert").arg(i, 2, 10, QChar(u'0'))}});
        return t;
    }

    static QString PageText(const QString& pdf, int page)
    {
        const QString n = QString::number(page);
        return pdftools::Run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
    }

    // The numbers of the rows ("Zähler NN") on the page, in the order the text reads.
    static QList<int> RowsOn(const QString& text)
    {
        QList<int> rows;
        static const QRegularExpression re(QString::fromUtf8("Zähler (\\d\\d) geändert"));
        for (auto it = re.globalMatch(text); it.hasNext();)
            rows << it.next().captured(1).toInt();
        return rows;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

QList<int> Range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

TEST_F(HistoryPdfTest, FortyFiveRowsFillTwoLandscapePagesWithTheHeadRepeated)
{
    CLogTable table = History(45);
    table.rows[3].hidden = true; // a filter's hidden rows are printed too
    const QString pdf = Path("history.pdf");
    WriteHistoryPdf(table, {}, NOW, pdf);

    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "2");
    EXPECT_TRUE(pdftools::Info(pdf, "Page size").startsWith("842 x 595 pts")) << pdftools::Info(pdf, "Page size").toStdString();
    const QString stamp = FormatTime(NOW, false, false);
    for (int page = 1; page <= 2; ++page) {
        const QString text = PageText(pdf, page);
        SCOPED_TRACE(text.toStdString());
        const qsizetype title = text.indexOf("USM Historie");
        const qsizetype line =
            text.indexOf(QRegularExpression(QRegularExpression::escape(stamp) + " +Seite " + QString::number(page)));
        const qsizetype header = text.indexOf(QRegularExpression("Zeit +USM +Benutzer +Ereignis"));
        const qsizetype firstRow = text.indexOf(QString::fromUtf8("Süd"));
        EXPECT_GE(title, 0);
        EXPECT_GT(line, title);
        EXPECT_GT(header, line);
        EXPECT_GT(firstRow, header);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Prüfer")));
        EXPECT_EQ(RowsOn(text), page == 1 ? Range(1, 39) : Range(40, 45));
    }
    EXPECT_TRUE(pdftools::Images(pdf).isEmpty()); // the site has no picture
    // poppler reads the fonts' text maps without a warning.
    EXPECT_EQ(pdftools::Complaints("pdffonts", {pdf}), "");
    EXPECT_EQ(pdftools::Complaints("pdftotext", {pdf, "-"}), "");

    // The first row of a page 43 mm from the top, the last at 195 mm; the columns at 20,
    // 55, 74 and 106 mm (the words of both pages, in order).
    const auto words = pdftools::Words(pdf);
    auto find = [&](const QString& word) {
        QList<QRectF> boxes;
        for (const auto& [w, box] : words)
            if (w == word)
                boxes << box;
        return boxes;
    };
    const QList<QRectF> rows = find(QString::fromUtf8("Süd"));
    ASSERT_EQ(rows.size(), 45);
    EXPECT_NEAR(rows[0].top(), 43 * MM, 1.5);
    EXPECT_NEAR(rows[38].top(), 195 * MM, 1.5);
    EXPECT_NEAR(rows[39].top(), 43 * MM, 1.5);
    EXPECT_NEAR(rows[1].top() - rows[0].top(), 4 * MM, 0.1);
    EXPECT_NEAR(rows.first().left(), 55 * MM, 0.5);
    EXPECT_NEAR(find(QString::fromUtf8("Prüfer")).value(0).left(), 74 * MM, 0.5);
    EXPECT_NEAR(find(QString::fromUtf8("Zähler")).value(0).left(), 106 * MM, 0.5);
    EXPECT_NEAR(find("Zeit").value(0).top(), 35 * MM, 1.5);
    EXPECT_NEAR(find("Zeit").value(0).left(), 20 * MM, 0.5);
    EXPECT_NEAR(find("Historie").value(0).top(), 10 * MM, 2);
}

TEST_F(HistoryPdfTest, ThirtyNineRowsFitOnePage)
{
    const QString pdf = Path("one.pdf");
    WriteHistoryPdf(History(39), {}, NOW, pdf);
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "1");
    WriteHistoryPdf(History(40), {}, NOW, pdf);
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "2");
    EXPECT_EQ(RowsOn(PageText(pdf, 2)), QList<int>{40});
}

TEST_F(HistoryPdfTest, TheSitePictureOnEveryPageTwentySixMillimetresWide)
{
    const QString jpg = Path("site.jpg");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    const QString pdf = Path("picture.pdf");
    WriteHistoryPdf(History(45), jpg, NOW, pdf);
    const auto images = pdftools::Images(pdf);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 2);
    EXPECT_EQ(images[0].width, 200);

    // Rendered at 72 dpi a pixel is a point: the dark box spans 26 x 13 mm from 241/10 mm.
    const QImage page = pdftools::Render(pdf, 72);
    ASSERT_FALSE(page.isNull());
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qBlue(page.pixel(x, y)) > 100 && qRed(page.pixel(x, y)) < 50)
                box |= QRect(x, y, 1, 1);
    EXPECT_NEAR(box.left(), 241 * MM, 1.5);
    EXPECT_NEAR(box.top(), 10 * MM, 1.5);
    EXPECT_NEAR(box.width(), 26 * MM, 2);
    EXPECT_NEAR(box.height(), 13 * MM, 2);
}

TEST_F(HistoryPdfTest, TargetThatCannotBeCreatedRaisesAndLeavesNoFile)
{
    const QString pdf = Path("missing/history.pdf");
    long code = 0;
    try {
        WriteHistoryPdf(History(3), {}, NOW, pdf);
    } catch (const CPdfError& e) {
        code = e.Code();
    }
    EXPECT_EQ(code, PDF_ERR_CREATE);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
