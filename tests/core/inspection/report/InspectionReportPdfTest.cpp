// The real report of logs recorded from the simulator, read back with poppler's tools: two
// A4 pages, Liberation Sans embedded regular and bold, the texts, and the status cells'
// pixels in the colours of the judgement.
#include "core/inspection/report/ReportColours.h"
#include "core/util/LangStrings.h"
#include "ReportTestSupport.h"
#include "support/PdfTools.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>

namespace {

constexpr int RENDER_DPI = 144;

class InspectionReportPdfTest : public ReportTest
{
protected:
    std::unique_ptr<CLogData> ReadFixture(const QString& name)
    {
        auto log = std::make_unique<CLogData>(&m_meter);
        EXPECT_TRUE(log->ReadFile(nullptr, QStringLiteral(QV_REPORT_FIXTURES "/") + name)) << name.toStdString();
        return log;
    }

    // The embedding column of pdffonts for the font of that name (subset prefix and style
    // suffix left out).
    static QString Embedded(const QString& fonts, const QString& name)
    {
        for (const QString& line : fonts.split(u'\n')) {
            const QStringList f = line.simplified().split(u' ');
            if (f.size() >= 6 && f[0].section(u'+', -1).section(u',', 0, 0) == name)
                return f[f.size() - 5];
        }
        return {};
    }
};

TEST_F(InspectionReportPdfTest, RecordedLogsReadBackAsTwoA4PagesWithTheirJudgement)
{
    const struct
    {
        const char* log;
        const char* mask;
        int refMode;
        const char* reference;
        std::vector<double> bottoms; // of the judged sections
    } cases[] = {
        {"six-path.log.csv", "11111100", REF_MODE_NONE, nullptr, {115.7, 150, 187.4}},
        {"six-path-alarm.log.csv", "11111100", REF_MODE_NONE, nullptr, {115.7, 150, 187.4}},
        {"three-path.log.csv", "11100000", REF_MODE_LOG_FILE, "three-path-reference.log.csv", {106.4, 131.4, 159.5}},
    };
    bool sawAlarm = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        m_meter.SetPathMask(QString::fromLatin1(c.mask));
        m_settings->ref_mode = c.refMode;
        const auto log = ReadFixture(QString::fromLatin1(c.log));
        const auto reference = c.reference ? ReadFixture(QString::fromLatin1(c.reference)) : nullptr;
        ASSERT_TRUE(Write(*log, reference.get()));

        EXPECT_EQ(pdftools::Info(m_path, QStringLiteral("Pages")), "2");
        EXPECT_TRUE(pdftools::Info(m_path, QStringLiteral("Page size")).startsWith("595 x 842 pts"));
        const QString fonts = pdftools::Run(QStringLiteral("pdffonts"), {m_path});
        EXPECT_EQ(Embedded(fonts, QStringLiteral("LiberationSans")), "yes") << fonts.toStdString();
        EXPECT_EQ(Embedded(fonts, QStringLiteral("LiberationSans-Bold")), "yes") << fonts.toStdString();
        const QString text = pdftools::Text(m_path);
        for (const QString& t : {QStringLiteral("PRÜFPROTOKOLL"), QStringLiteral("UTRASCHALLZÄHLER"), m_meter.GetName(),
                                 QStringLiteral("Seite 1 von 2"), QStringLiteral("Seite 2 von 2"),
                                 QStringLiteral("Standort & USM Daten"), QStringLiteral("Gasgeschwindigkeit")})
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b(nan|inf)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption)));

        // Each status cell's pixels in the colour its section was judged to.
        const QImage page = pdftools::Render(m_path, RENDER_DPI);
        ASSERT_FALSE(page.isNull());
        for (double bottom : c.bottoms) {
            const auto status = Status(bottom);
            ASSERT_TRUE(status) << bottom;
            sawAlarm |= *status == REPORT_RED;
            const double px = RENDER_DPI / 25.4;
            const QColor pixel = page.pixelColor(qRound(13.8 * px), qRound((bottom - 0.6) * px));
            const QColor expected = ToQColor(*status);
            EXPECT_NEAR(pixel.red(), expected.red(), 8) << bottom;
            EXPECT_NEAR(pixel.green(), expected.green(), 8) << bottom;
            EXPECT_NEAR(pixel.blue(), expected.blue(), 8) << bottom;
        }
    }
    EXPECT_TRUE(sawAlarm); // the alarm log judges at least one section red
}

// The meter values page 1 names (catalogue version, checksums, volumes) read in the report's
// language, not in English.
TEST_F(InspectionReportPdfTest, MeterValuesReadInTheReportsLanguage)
{
    const struct
    {
        int language;
        const char* table;
        std::vector<const char*> texts;
    } cases[] = {
        {LANG_RU, "ru_RU", {"Версия каталога", "Контр. сумма ПО", "Контр. сумма калибровки", "Объём, направление 1"}},
        {LANG_PL, "pl_PL", {"Wersja katalogu", "Suma kontrolna programu", "Objętość, kierunek 1"}},
        {LANG_ES, "es_ES", {"Versión del catálogo", "Suma de control del programa", "Volumen, dirección 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        theApp.SetLanguage(c.language);
        ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + c.table));
        const auto log = ReadFixture(QStringLiteral("six-path.log.csv"));
        ASSERT_TRUE(Write(*log));
        const QString text = pdftools::Text(m_path).simplified();
        for (const char* t : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
        for (const char* english : {"Catalogue version", "Program checksum", "Volume direction 1"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(english))) << english;
    }
    theApp.SetLanguage(LANG_DE);
}

} // namespace
