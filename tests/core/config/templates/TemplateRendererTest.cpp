// The template interpreter on a sink that records what it draws: positions and advances,
// macros, tables with and without a curve-correction window, pictures and what could not
// be filled.
#include "core/config/templates/TemplateRenderer.h"
#include "core/platform/Clock.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/TimeUtils.h"
#include "support/QtPrinters.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

constexpr double CM = CTemplateRenderer::POINTS_PER_CM;

struct sDrawn
{
    QString kind; // "text", "file", "picture", "page"
    double x = 0, y = 0, size = 0;
    QString what;
};

class CRecordingSink : public CTemplateSink
{
public:
    std::vector<sDrawn> drawn;
    QStringList loadable; // files ImageFile accepts

    void NewPage() override { drawn.push_back({"page", 0, 0, 0, {}}); }
    void Text(double x, double y, double size, const QString& text) override { drawn.push_back({"text", x, y, size, text}); }
    bool ImageFile(const QString& path, double x, double y, double height) override
    {
        if (!loadable.contains(path))
            return false;
        drawn.push_back({"file", x, y, height, path});
        return true;
    }
    bool ProgramPicture(int pngId, double x, double y, double height) override
    {
        drawn.push_back({"picture", x, y, height, QString::number(pngId)});
        return true;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const sDrawn& d : drawn)
            if (d.kind == "text")
                texts << d.what;
        return texts;
    }
};

class CFakeValues : public CTemplateValues
{
public:
    ETemplateValue Text(ETemplateMacro kind, const QString& macro, QString& text) override
    {
        if (macro != "Cm")
            return TPL_VALUE_UNKNOWN;
        const std::map<ETemplateMacro, QString> texts = {
            {MACRO_K, "A-5"}, {MACRO_N, "Schallgeschwindigkeit"}, {MACRO_W, "412,30"}, {MACRO_E, "m/s"},
            {MACRO_U, "A: Durchfluss"}};
        text = texts.at(kind);
        return TPL_VALUE_FILLED;
    }
    ETemplateValue StandardLine(const QString& macro, std::array<QString, 4>& texts) override
    {
        if (macro != "Cm")
            return TPL_VALUE_UNKNOWN;
        texts = {"A-5", "Schallgeschwindigkeit", "412,30", "m/s"};
        return TPL_VALUE_FILLED;
    }
};

class CFakeCurve : public CCurveReportSource
{
public:
    int points = 0;
    QSize exported;
    int exports = 0;
    QString GetReportItem(const QString& item, int row) const override { return item + QString::number(row); }
    int GetPointCount() const override { return points; }
    bool ExportChartImage(const QString& path, int width, int height) override
    {
        exported = QSize(width, height);
        ++exports;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("png") == 3;
    }
};

class TemplateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { SelectRuntimeLocale(0); }

    void Run(const QStringList& lines)
    {
        CTemplateRenderer renderer(sink, values, answers);
        renderer.curveWindow = curve;
        renderer.imageFolder = folder;
        renderer.progress = progress;
        renderer.Run(lines);
        missing = renderer.MissingValues();
        position = renderer.Position();
    }

    // The stop that ended the run; none when it ran to its end.
    std::optional<CTemplateStop> Stopped(const QStringList& lines)
    {
        try {
            Run(lines);
        } catch (const CTemplateStop& stop) {
            return stop;
        }
        return std::nullopt;
    }

    CRecordingSink sink;
    CFakeValues values;
    std::vector<CAskField> answers;
    CCurveReportSource* curve = nullptr;
    QString folder;
    std::function<bool(int, int)> progress;
    QString missing;
    double position = 0;
};

TEST_F(TemplateRendererTest, PositionsAndAdvances)
{
    // An empty TEXT only moves on: 3 cm + 0.4 cm.
    Run({"$(TEXT)"});
    EXPECT_TRUE(sink.drawn.empty());
    EXPECT_DOUBLE_EQ(position, 3.4 * CM);

    // t = 0.6 without h advances t x 4/3 = 0.8 cm.
    sink.drawn.clear();
    Run({"$(TEXT:t=0.6)Titel", "$(TEXT:x=5)Zeile"});
    ASSERT_EQ(sink.drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(sink.drawn[0].x, 3 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[0].y, 3 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[0].size, 0.6 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].x, 5 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].y, 3.8 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].size, 0.3 * CM);

    // y = 27.7 is 2 cm below the top edge, and what follows continues below it. There is no
    // page break of its own: a line that moved on below the page is drawn there.
    sink.drawn.clear();
    Run({"$(TEXT:y=27.7)oben", "$(TEXT)darunter", "$(TEXT:y=0:h=20)unten", "$(TEXT)unter der Seite", "$(TEXT:h=1)x"});
    EXPECT_DOUBLE_EQ(sink.drawn[0].y, 2 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].y, 2.4 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[2].y, 29.7 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[3].y, 49.7 * CM);
    EXPECT_DOUBLE_EQ(position, 51.1 * CM);
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(TemplateRendererTest, AttributesOutsideThePageMakeTheItemInvalid)
{
    const char* const outside[] = {
        "$(TEXT:x=1e308)x", "$(TEXT:y=-1e308)x", "$(TEXT:t=1e308)x", "$(TEXT:h=1e308)x", "$(TEXT:x=nan)x",
        "$(TEXT:y=inf)x",   "$(TEXT:t=-inf)x",   "$(TEXT:x=1e999)x", "$(TEXT:x=-0.1)x",  "$(TEXT:x=21.1)x",
        "$(TEXT:y=-1)x",    "$(TEXT:y=29.8)x",   "$(TEXT:t=0)x",     "$(TEXT:t=-1)x",    "$(TEXT:t=21.5)x",
        "$(TEXT:h=29.8)x",  "$(TEXT:h=-1)x",     "$(TEXT:y=1e308)",  "$(TEXT:x=1:y=1e308)$(Z:Cm)",
        "$(JPG:x=1e308)logo.jpg", "$(JPG:y=-1e308)logo.jpg", "$(JPG:h=nan)logo.jpg", "$(KK_IMG:x=inf)",
        "$(KK_IMG:y=-1e308)", "$(KK_IMG:h=1e308)"};
    for (const char* line : outside) {
        sink.drawn.clear();
        Run({line, "$(TEXT)danach"});
        ASSERT_EQ(sink.drawn.size(), 2u) << line;
        EXPECT_EQ(sink.drawn[0].what, "###") << line;
        EXPECT_DOUBLE_EQ(sink.drawn[0].x, 3 * CM) << line;
        EXPECT_DOUBLE_EQ(sink.drawn[0].y, 3 * CM) << line;
        // The position moves on as after any invalid item.
        EXPECT_DOUBLE_EQ(sink.drawn[1].y, 3.8 * CM) << line;
        EXPECT_EQ(missing, QStringLiteral("Zeile 1: %1: invalid token\n").arg(QString::fromUtf8(line))) << line;
    }

    // The page's edges themselves are on it.
    QTemporaryDir dir;
    folder = dir.path();
    sink.loadable = {dir.filePath("logo.jpg")};
    sink.drawn.clear();
    Run({"$(TEXT:x=0:y=29.7:t=21)a", "$(TEXT:x=21:y=0:h=29.7:t=0.01)b", "$(TEXT:h=0)c",
         "$(JPG:x=21:y=0:h=29.7)logo.jpg", "$(KK_IMG:x=0:y=29.7:h=0)"});
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    ASSERT_EQ(sink.drawn.size(), 5u);
    EXPECT_EQ(sink.Texts(), QStringList({"a", "b", "c"}));
    EXPECT_DOUBLE_EQ(sink.drawn[0].size, 21 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].x, 21 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].y, 29.7 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[3].size, 29.7 * CM);
    EXPECT_EQ(sink.drawn[4].kind, "picture");
}

TEST_F(TemplateRendererTest, MacrosAndWhatCannotBeFilled)
{
    answers = {{"Prüfer", "Meier", 9000}, {"Ort", "", 9001}};
    Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1'700'000'000));
    Run({"$(TEXT)$(K:Cm) $(N:Cm) = $(W:Cm) $(E:Cm) [$(U:Cm)]", "$(TEXT)Seite $(S), $(Datum)",
         "$(TEXT)Wert: $(W:FOO), $(W)", "$(TEXT)$(A:Prüfer)/$(A:Ort)/$(A:Prüfer)/$(A:Stempel)", "$(TEXT)$(FOO) $ ("});
    Clock::Release();
    EXPECT_EQ(sink.Texts(), QStringList({"A-5 Schallgeschwindigkeit = 412,30 m/s [A: Durchfluss]",
                                         "Seite 1, " + FormatTime(1'700'000'000, false, false), "Wert: ###, ###",
                                         "Meier/ /Meier/Stempel", "$(FOO) $ ("}));
    EXPECT_EQ(missing, "Zeile 3: :FOO: Macro nicht gefunden\nZeile 3: : Macro nicht gefunden\n");
}

TEST_F(TemplateRendererTest, StandardLineDrawsItsColumnsAndMovesOn)
{
    Run({"$(TEXT:x=9:t=0.5)$(Z:Cm)", "$(TEXT)$(Z:Cm)vorher?", "$(TEXT)$(Z:Druck)"});
    ASSERT_GE(sink.drawn.size(), 4u);
    const double columns[] = {3, 5, 11, 18};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(sink.drawn[i].x, columns[i] * CM);
        EXPECT_DOUBLE_EQ(sink.drawn[i].y, 3 * CM);
        EXPECT_DOUBLE_EQ(sink.drawn[i].size, 0.3 * CM);
    }
    // A line of only Z moves on by the standard line's 0.4 cm and no more; text after it
    // follows on its own line.
    EXPECT_DOUBLE_EQ(sink.drawn[4].y, 3.4 * CM);
    EXPECT_EQ(sink.drawn[8].what, "vorher?");
    EXPECT_DOUBLE_EQ(sink.drawn[8].y, 3.8 * CM);
    EXPECT_EQ(sink.drawn[9].what, "###");
    EXPECT_EQ(missing, "Zeile 3: :Druck: Macro nicht gefunden\n");
}

TEST_F(TemplateRendererTest, InvalidItemsAndPages)
{
    Run({"Summe ohne Klammer", "$(TEXT)$(W:Cm", "$(FF)", "$(TEXT)Seite $(S)"});
    ASSERT_EQ(sink.drawn.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sink.drawn[i].what, "###");
        EXPECT_DOUBLE_EQ(sink.drawn[i].x, 3 * CM);
        EXPECT_DOUBLE_EQ(sink.drawn[i].size, 0.6 * CM);
    }
    EXPECT_DOUBLE_EQ(sink.drawn[1].y, 3.8 * CM); // each moved on by 0.8 cm
    EXPECT_EQ(sink.drawn[2].kind, "page");
    EXPECT_EQ(sink.drawn[3].what, "Seite 2");
    EXPECT_DOUBLE_EQ(sink.drawn[3].y, 3 * CM);
    EXPECT_EQ(missing, "Zeile 1: Summe ohne Klammer: invalid token\nZeile 2: $(TEXT)$(W:Cm: invalid token\n");
}

TEST_F(TemplateRendererTest, TablesWithAndWithoutACurveWindow)
{
    const QStringList table = {"$(TEXT)Kopf", "$(KK_STARTTAB)", "$(TEXT)$(KK:qm3ph);$(KK:f)", "$(KK_DOTAB)",
                               "$(TEXT)$(KK:WME) $(KK)"};
    Run(table);
    QStringList expected = {"Kopf"};
    for (const char* row : {"0", "1,2345", "2,469", "3,7035", "4,938", "6,1725", "7,407", "8,6415", "9,876", "11,1105"})
        expected << QStringLiteral("%1;%1").arg(QString::fromLatin1(row));
    expected << "0 ###";
    EXPECT_EQ(sink.Texts(), expected);
    EXPECT_EQ(missing, "Zeile 5: : KK Item missing\n");

    // A window with no points draws no rows; one with two draws its items row by row.
    CFakeCurve window;
    curve = &window;
    sink.drawn.clear();
    Run(table);
    EXPECT_EQ(sink.Texts(), QStringList({"Kopf", "WME0 ###"}));
    window.points = 2;
    sink.drawn.clear();
    Run(table);
    EXPECT_EQ(sink.Texts(), QStringList({"Kopf", "qm3ph0;f0", "qm3ph1;f1", "WME0 ###"}));
}

TEST_F(TemplateRendererTest, PicturesAndTheCurveChart)
{
    QTemporaryDir dir;
    folder = dir.path();
    sink.loadable = {dir.filePath("logo.jpg"), "/elsewhere/bild.jpg"};
    Run({"$(TEXT:y=27)oben", "$(JPG:x=15:y=28.5:h=1.5)logo.jpg  ", "$(JPG)\\elsewhere\\bild.jpg", "$(JPG:x=4)fehlt.jpg",
         "$(KK_IMG:y=20)", "$(TEXT)danach"});
    ASSERT_EQ(sink.drawn.size(), 6u);
    EXPECT_EQ(sink.drawn[1].what, dir.filePath("logo.jpg"));
    EXPECT_DOUBLE_EQ(sink.drawn[1].x, 15 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].y, 1.2 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[1].size, 1.5 * CM);
    // Without y a picture stands at the current position, at its own size.
    EXPECT_DOUBLE_EQ(sink.drawn[2].y, 3.1 * CM);
    EXPECT_EQ(sink.drawn[2].size, 0);
    EXPECT_EQ(sink.drawn[3].what, "###");
    EXPECT_DOUBLE_EQ(sink.drawn[3].x, 4 * CM);
    // Without a curve window the program's sample chart, 10 cm high.
    EXPECT_EQ(sink.drawn[4].kind, "picture");
    EXPECT_EQ(sink.drawn[4].what, "601");
    EXPECT_DOUBLE_EQ(sink.drawn[4].y, 9.7 * CM);
    EXPECT_DOUBLE_EQ(sink.drawn[4].size, 10 * CM);
    // Pictures do not move the position.
    EXPECT_DOUBLE_EQ(sink.drawn[5].y, 3.1 * CM);
    EXPECT_EQ(missing, "Zeile 4: fehlt.jpg: File nicht gefunden\n");

    // The window's chart comes as a temporary file of 720 x 540 pixels, deleted afterwards;
    // one the sink cannot load is reported in the PDF.
    CFakeCurve window;
    curve = &window;
    sink.drawn.clear();
    Run({"$(KK_IMG:x=2:h=8)"});
    EXPECT_EQ(window.exported, QSize(720, 540));
    ASSERT_EQ(sink.drawn.size(), 1u);
    EXPECT_EQ(sink.drawn[0].what, "error generating image");
    EXPECT_DOUBLE_EQ(sink.drawn[0].x, 2 * CM);
}

// What no report can hold is found before anything is drawn: more pages than a PDF file
// holds (counted as the lines make them, a table's page breaks once per row), or a line
// longer than a line can be drawn; each stop says how large it would be.
TEST_F(TemplateRendererTest, ATemplateTooLargeStopsBeforeAnythingIsDrawn)
{
    const QStringList breaks = QStringList(CTemplateRenderer::MAX_PAGES - 1, QStringLiteral("$(FF)"));
    const QStringList tableBreaks = QStringList(3277, QStringLiteral("$(FF)"));
    const QString longLine = "$(TEXT)" + QString(CTemplateRenderer::MAX_LINE_LENGTH - 7, u'x');
    const struct
    {
        const char* name;
        QStringList lines;
        qint64 pages;        // counted
        ETemplateStop stop;  // TEMPLATE_CANCELLED: none
        qint64 size;
        int line;
    } cases[] = {
        {"as many pages as a PDF holds", breaks, CTemplateRenderer::MAX_PAGES, TEMPLATE_CANCELLED, 0, 0},
        {"one page more", breaks + QStringList{"$(FF)"}, CTemplateRenderer::MAX_PAGES + 1, TEMPLATE_TOO_MANY_PAGES,
         CTemplateRenderer::MAX_PAGES + 1, 0},
        {"a table's page breaks, once per row", QStringList{"$(KK_STARTTAB)"} + tableBreaks + QStringList{"$(KK_DOTAB)"},
         32771, TEMPLATE_TOO_MANY_PAGES, 32771, 0},
        {"a table that never ends draws no pages", QStringList{"$(KK_STARTTAB)"} + tableBreaks, 1, TEMPLATE_CANCELLED, 0,
         0},
        {"the longest line", {"$(TEXT)a", longLine}, 1, TEMPLATE_CANCELLED, 0, 0},
        {"a line longer", {"$(TEXT)a", longLine + u'x'}, 1, TEMPLATE_LINE_TOO_LONG, CTemplateRenderer::MAX_LINE_LENGTH + 1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CTemplateRenderer::PageCount(c.lines, CTemplateRenderer::SAMPLE_ROWS), c.pages);
        sink.drawn.clear();
        if (c.stop == TEMPLATE_CANCELLED) {
            EXPECT_FALSE(Stopped(c.lines));
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        const std::optional<CTemplateStop> stop = Stopped(c.lines);
        // The PDF library takes seconds over as many pages before it fails, and the
        // interpreter minutes over a line of millions of characters.
        EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->kind, c.stop);
        EXPECT_EQ(stop->size, c.size);
        EXPECT_EQ(stop->line, c.line);
        EXPECT_TRUE(sink.drawn.empty());
    }
    EXPECT_EQ(TemplateStopMessage(*Stopped(cases[1].lines)),
              "Das Protokoll hätte 32768 Seiten, mehr als eine PDF-Datei halten kann (höchstens 32767). Es wurde nicht "
              "erstellt.");
    EXPECT_EQ(TemplateStopMessage(*Stopped({"$(TEXT)" + QString(5'000'000, u'x')})),
              "Zeile 1 der Vorlage hat 5000007 Zeichen, mehr als eine Zeile haben kann (höchstens 65535). Das Protokoll "
              "wurde nicht erstellt.");
}

// A text longer than the PDF library draws at once ends the run at its line, before it is
// drawn: the line is short, its letters take two bytes each.
TEST_F(TemplateRendererTest, ATextLongerThanThePdfLibraryDrawsStopsTheRun)
{
    const std::optional<CTemplateStop> stop = Stopped({"$(TEXT)davor", "$(TEXT)" + QString(40'000, QChar(0xFC))});
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, TEMPLATE_TEXT_TOO_LONG);
    EXPECT_EQ(stop->line, 2);
    EXPECT_EQ(sink.Texts(), QStringList{"davor"});
    EXPECT_EQ(TemplateStopMessage(*stop), "Zeile 2 der Vorlage ergibt einen Text von 80000 Bytes, mehr als eine Zeile der "
                                          "PDF-Datei halten kann (höchstens 65535). Das Protokoll wurde nicht erstellt.");
}

// Reading a line takes time in proportion to it: a line of many macros that all end at its
// last ")" once took seconds each.
TEST_F(TemplateRendererTest, ALineOfManyOpenMacrosIsReadAtOnce)
{
    const QString line = "$(TEXT)" + QStringLiteral("$(K").repeated(20'000) + u')';
    QElapsedTimer timer;
    timer.start();
    Run(QStringList(60, line));
    EXPECT_LT(timer.elapsed(), TimeBoundMs(2000));
    EXPECT_EQ(sink.Texts(), QStringList(60, QStringLiteral("###")));
}

// After each line the progress hears how far the run is; false ends it there.
TEST_F(TemplateRendererTest, TheProgressHearsEachLineAndCancels)
{
    std::vector<std::pair<int, int>> told;
    progress = [&told](int done, int all) {
        told.emplace_back(done, all);
        return done < 3;
    };
    const std::optional<CTemplateStop> stop = Stopped({"$(TEXT)1", "$(TEXT)2", "$(TEXT)3", "$(TEXT)4", "$(TEXT)5"});
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, TEMPLATE_CANCELLED);
    EXPECT_EQ(stop->line, 3);
    EXPECT_EQ(TemplateStopMessage(*stop), "");
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(sink.Texts(), QStringList({"1", "2", "3"}));
}

// The curve-correction window's chart is exported once, however often the template shows it.
TEST_F(TemplateRendererTest, TheChartIsExportedOncePerRun)
{
    CFakeCurve window;
    window.points = 3;
    curve = &window;
    Run({"$(KK_IMG)", "$(KK_STARTTAB)", "$(KK_IMG:h=2)", "$(KK_DOTAB)", "$(FF)", "$(KK_IMG:y=10)"});
    EXPECT_EQ(window.exports, 1);
}

} // namespace
