// The real report of logs recorded from the simulator, read back with poppler's tools: two
// A4 pages, Liberation Sans embedded regular and bold, the texts, and the status cells'
// pixels in the colours of the judgement.
#include "core/inspection/procedure/InspectionSos.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/pdf/PdfCanvas.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "ReportTestSupport.h"
#include "support/PdfTools.h"
#include "support/TestLanguages.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QRectF>
#include <optional>

namespace {

constexpr int RENDER_DPI = 144;

// The advance widths of texts in the report's fonts, as the PDF embeds them.
class CReportFontWidths
{
public:
    double Width(const sPdfPrimitive& text) { return m_target.TextWidth(text.text, text.bold, text.size); }

private:
    CPdfDocument m_document;
    int m_regular = m_document.AddTrueTypeFont(REPORT_FONT_FACE, false);
    int m_bold = m_document.AddTrueTypeFont(REPORT_FONT_FACE, true);
    CPdfCanvas m_canvas{m_document, m_document.AppendStandardPage(PDF_PORTRAIT)};
    CPdfCanvasTarget m_target{m_canvas, m_regular, m_bold};
};

// A horizontal text of page 1 with its extent: from its left edge to its advance width,
// from its top down by its size.
struct sPlacedText
{
    QString text;
    double left, right, top, bottom;
};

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
        // A deviation that rounds to zero reads "0,00", not as one below zero.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("-0,0+(?![0-9])"))));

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

// Every text of page 1, measured with the report's font, stays clear of its neighbours on
// its line and of the table lines beside it, and within the page, in every language: a
// label never runs into its value, and no label shrinks below four fifths of the report's
// smallest size to do so (its column widens). Also with the meter as the source of the gas
// data, whose values name the meter's own (a catalogue label with its coordinate).
TEST_F(InspectionReportPdfTest, EveryTextOfPage1KeepsClearOfItsNeighboursInEveryLanguage)
{
    constexpr double GAP = 0.4; // mm between two texts of a line, about a space
    constexpr double EPS = 0.05;
    constexpr double SMALLEST_SIZE = 1.7; // mm, of values and labels; a label keeps four fifths of it
    const struct
    {
        const char* log; // none: recorded live from the meter, its gas data the meter's
        const char* mask;
        int refMode;
        const char* reference;
    } cases[] = {
        {"six-path.log.csv", "11111100", REF_MODE_DATABASE, nullptr},
        {"three-path.log.csv", "11100000", REF_MODE_LOG_FILE, "three-path-reference.log.csv"},
        {nullptr, "11111100", REF_MODE_NONE, nullptr},
    };
    CReportFontWidths widths;
    sGasComposition meterGas;
    for (const auto& c : cases) {
        m_meter.SetPathMask(QString::fromLatin1(c.mask));
        m_settings->ref_mode = c.refMode;
        for (const sTestLanguage& language : TEST_LANGUAGES) {
            SCOPED_TRACE(testing::Message() << (c.log ? c.log : "live") << ", " << language.code);
            SelectTestLanguage(language.index);
            std::unique_ptr<CLogData> log;
            if (c.log) {
                log = ReadFixture(QString::fromLatin1(c.log));
            } else {
                log = MakeLog();
                m_settings->aga10_sos_source = SOS_SOURCE_METER;
                m_settings->show_aga_input = true;
                m_calc = MakeInspectionSos(&m_meter, *m_settings, *log, meterGas);
                ASSERT_TRUE(m_calc.temperatureText.contains(u'(')) << m_calc.temperatureText.toStdString();
            }
            const auto reference = c.reference ? ReadFixture(QString::fromLatin1(c.reference)) : nullptr;
            ASSERT_TRUE(Write(*log, reference.get()));
            std::vector<sPlacedText> texts;
            for (const sPdfPrimitive& t : m_seen.Of(1, EPdfPrimitive::Text)) {
                if (t.angle == 0)
                    texts.push_back({t.text, t.x1, t.x1 + widths.Width(t), t.y1, t.y1 + t.size});
            }
            QStringList faults;
            for (const sPdfPrimitive& t : m_seen.Of(1, EPdfPrimitive::Text))
                if (t.size < MIN_FIT_SCALE * SMALLEST_SIZE - EPS / 10)
                    faults << QStringLiteral("\"%1\" is drawn at %2 mm").arg(t.text).arg(t.size);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const sPlacedText& a = texts[i];
                if (a.right > PAGE_RIGHT + EPS)
                    faults << QStringLiteral("\"%1\" ends at %2 mm, beyond the page's %3").arg(a.text).arg(a.right).arg(PAGE_RIGHT);
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    const sPlacedText& b = texts[j];
                    const double shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                    const bool oneLine = shared > 0.5 * std::min(a.bottom - a.top, b.bottom - b.top);
                    if (oneLine && a.right + GAP > b.left && b.right + GAP > a.left)
                        faults << QStringLiteral("\"%1\" and \"%2\" meet at y %3").arg(a.text, b.text).arg(a.top);
                }
                const double middle = (a.top + a.bottom) / 2;
                for (const sPdfPrimitive& line : m_seen.Of(1, EPdfPrimitive::Line)) {
                    const bool vertical = std::fabs(line.x1 - line.x2) < EPS;
                    if (vertical && std::min(line.y1, line.y2) < middle && std::max(line.y1, line.y2) > middle
                        && line.x1 > a.left + EPS && line.x1 < a.right - EPS)
                        faults << QStringLiteral("\"%1\" crosses the line at x %2").arg(a.text).arg(line.x1);
                }
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
    SelectTestLanguage(LANG_DE);
}

// Every text of page 2, measured with the report's font, keeps inside the frame of its chart
// in every language, and the profile chart's texts keep off its plot's lines: an axis name
// beside the plot is drawn smaller where its room needs it, down to four fifths of its size,
// and the plot narrows for it beyond that.
TEST_F(InspectionReportPdfTest, EveryTextOfPage2KeepsToItsChartInEveryLanguage)
{
    constexpr double EPS = 0.05;
    constexpr double SMALLEST_SIZE = 1.7; // mm, of the profile chart's texts
    const struct
    {
        const char* log;
        const char* mask;
    } cases[] = {{"six-path.log.csv", "11111100"}, {"three-path.log.csv", "11100000"}};
    CReportFontWidths widths;
    for (const auto& c : cases) {
        m_meter.SetPathMask(QString::fromLatin1(c.mask));
        for (const sTestLanguage& language : TEST_LANGUAGES) {
            SCOPED_TRACE(testing::Message() << c.log << ", " << language.code);
            SelectTestLanguage(language.index);
            ASSERT_TRUE(Write(*ReadFixture(QString::fromLatin1(c.log))));
            std::vector<QRectF> frames;
            for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect)) {
                if (!r.filled)
                    frames.push_back(QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)).normalized());
            }
            const auto frameOf = [&frames](const QPointF& at) {
                std::optional<QRectF> inner;
                for (const QRectF& frame : frames) {
                    if (frame.contains(at) && (!inner || frame.width() * frame.height() < inner->width() * inner->height()))
                        inner = frame;
                }
                return inner;
            };
            const auto profileTitle = m_seen.Text(2, LoadLangString(IDS_REPORT_PROFILE_CHART));
            ASSERT_TRUE(profileTitle);
            const std::optional<QRectF> profile = frameOf(QPointF(profileTitle->x1, profileTitle->y1 + EPS));
            ASSERT_TRUE(profile);
            QStringList faults;
            for (const sPdfPrimitive& t : m_seen.Of(2, EPdfPrimitive::Text)) {
                if (t.angle != 0)
                    continue;
                const double left = t.x1, right = t.x1 + widths.Width(t), middle = t.y1 + t.size / 2;
                const std::optional<QRectF> frame = frameOf(QPointF(left + EPS, middle));
                if (!frame)
                    continue;
                if (right > frame->right() + EPS)
                    faults << QStringLiteral("\"%1\" ends at %2 mm, beyond its frame's %3").arg(t.text).arg(right).arg(frame->right());
                if (*frame != *profile)
                    continue;
                if (t.size < MIN_FIT_SCALE * SMALLEST_SIZE - EPS / 10)
                    faults << QStringLiteral("\"%1\" is drawn at %2 mm").arg(t.text).arg(t.size);
                for (const sPdfPrimitive& line : m_seen.Of(2, EPdfPrimitive::Line)) {
                    const bool vertical = std::fabs(line.x1 - line.x2) < EPS;
                    if (vertical && profile->contains(QPointF(line.x1, line.y1)) && std::min(line.y1, line.y2) < middle
                        && std::max(line.y1, line.y2) > middle && line.x1 > left + EPS && line.x1 < right - EPS)
                        faults << QStringLiteral("\"%1\" crosses the line at x %2").arg(t.text).arg(line.x1);
                }
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
    SelectTestLanguage(LANG_DE);
}

} // namespace
