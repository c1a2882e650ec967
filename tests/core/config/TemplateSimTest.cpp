// The shipped report templates rendered for a meter of the simulator, read back with
// poppler: texts with the meter's values, the questions' answers, the table of the curve
// correction without a window, the pictures, and the report of what could not be filled.
#include "core/config/templates/MeterTemplateValues.h"
#include "core/config/templates/TemplateFile.h"
#include "core/config/templates/TemplatePdf.h"
#include "core/platform/RuntimeLocale.h"
#include "support/ExpertPass.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"
#include "support/QtPrinters.h"

namespace {

class TemplateSimTest : public ParSimTest
{
protected:
    // The template of the program folder, rendered after a read of every value.
    sTemplatePdfResult Render(const QString& relative, const QString& pdf, std::vector<CAskField> answers)
    {
        SelectRuntimeLocale(0);
        CParProtCore set;
        set.SetMeter(m_meter);
        EXPECT_TRUE(set.ReadFromMeter(false, nullptr, nullptr));
        QStringList lines;
        const QString path = QStringLiteral(QV_PROGRAM_DATA "/") + relative;
        EXPECT_TRUE(ReadTemplateLines(path, lines));
        sTemplatePdfInput input;
        input.lines = KeptTemplateLines(lines);
        input.answers = std::move(answers);
        input.imageFolder = QFileInfo(path).absolutePath();
        CMeterTemplateValues values(set);
        sTemplatePdfResult result = WriteTemplatePdf(pdf, input, values);
        set.id.UnregisterAll();
        return result;
    }
};

TEST_F(TemplateSimTest, CurveReportWithoutAWindowShowsTheSampleTable)
{
    const QString pdf = Path("kk.pdf");
    const sTemplatePdfResult result =
        Render("rpr_kk_de/Kennlinienkorrektur.rpr", pdf, {{"Prüfstand", "P3", 9000}, {"Prüfer", "", 9001}});
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.missingValues, "");
    EXPECT_EQ(pdftools::Info(pdf, "Pages"), "1");
    const QString text = pdftools::Text(pdf);
    EXPECT_TRUE(text.contains("Kennlinienkorrektur")) << text.toStdString();
    EXPECT_TRUE(text.contains("Messstelle QV-DEMO, Messwerknummer 12345678")) << text.toStdString();
    EXPECT_TRUE(text.contains("Prüfstand: P3")) << text.toStdString();
    // Without a window the table has ten rows of sample numbers.
    EXPECT_TRUE(text.contains("Q = 0 m3/h (0 acfh)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Q = 11,1105 m3/h (11,1105 acfh)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kennlinienkorrektur") && text.contains("G-1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Seite 1")) << text.toStdString();
    // The logo and the sample chart of 720 x 540 pixels.
    const QList<pdftools::sImageEntry> images = pdftools::Images(pdf);
    QStringList sizes;
    for (const pdftools::sImageEntry& image : images)
        if (image.type == "image")
            sizes << QStringLiteral("%1x%2").arg(image.width).arg(image.height);
    EXPECT_EQ(sizes, QStringList({"240x80", "720x540"}));
}

TEST_F(TemplateSimTest, AValueTheVersionLacksIsMarkedAndListed)
{
    const QString source = Path("t.rpr");
    ASSERT_TRUE(SaveTemplateFile(ExpertPass<EAct::ReportEditor>(),
                                 source, {"$(TEXT)Gerät $(W:MesswerkNr)", "", "$(TEXT)Fehlt: $(W:FOO)",
                                          "$(JPG)fehlt.jpg", "$(TEXT)$(Z:Cm)"}));
    CParProtCore set;
    set.SetMeter(m_meter);
    ASSERT_TRUE(set.ReadFromMeter(false, nullptr, nullptr));
    QStringList lines;
    ASSERT_TRUE(ReadTemplateLines(source, lines));
    sTemplatePdfInput input;
    input.lines = KeptTemplateLines(lines);
    input.imageFolder = m_dir.path();
    CMeterTemplateValues values(set);
    const QString pdf = Path("t.pdf");
    const sTemplatePdfResult result = WriteTemplatePdf(pdf, input, values);
    set.id.UnregisterAll();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.missingValues, "Zeile 2: :FOO: Macro nicht gefunden\nZeile 3: fehlt.jpg: File nicht gefunden\n");
    const QString text = pdftools::Text(pdf);
    EXPECT_TRUE(text.contains("Gerät 12345678")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fehlt: ###")) << text.toStdString();
    EXPECT_TRUE(text.contains("A-5") && text.contains("Schallgeschwindigkeit") && text.contains("m/s"))
        << text.toStdString();

    // A file that cannot be written is the PDF layer's error; nothing else happens.
    const sTemplatePdfResult failed = WriteTemplatePdf(Path("no/folder/t.pdf"), input, values);
    EXPECT_FALSE(failed.written);
    EXPECT_NE(failed.pdfError.Code(), 0);
    EXPECT_EQ(PdfErrorText(failed.pdfError),
              "file (cannot create the file " + Path("no/folder/t.pdf").toUtf8() + ": No such file or directory)");
}

// The meter stops between the read and the drawing: the registrations still hold what was
// read, but nothing vouches for it any more. Every value is a missing value, marked and
// listed with its reason; texts of the catalogue are drawn as ever.
TEST_F(TemplateSimTest, AMeterSilentBeforeTheDrawingGivesMissingValuesNotQuestionMarks)
{
    SelectRuntimeLocale(0);
    CParProtCore set;
    set.SetMeter(m_meter);
    ASSERT_TRUE(set.ReadFromMeter(false, nullptr, nullptr));
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));

    sTemplatePdfInput input;
    // The volume flow's unit is chosen by another value of the meter; the speed of sound's
    // is the catalogue's own.
    input.lines = QStringList{"$(TEXT)Gerät $(W:MesswerkNr)", "$(TEXT)$(Z:Cm)", "$(TEXT)$(N:Cm) in $(E:Cm)",
                              "$(TEXT)$(Z:VolumenStrom)", "$(TEXT)Einheit $(E:VolumenStrom)"};
    CMeterTemplateValues values(set);
    const QString pdf = Path("silent.pdf");
    const sTemplatePdfResult result = WriteTemplatePdf(pdf, input, values);
    set.id.UnregisterAll();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.missingValues, "Zeile 1: :MesswerkNr: keine Daten vom USM\nZeile 2: :Cm: keine Daten vom USM\n"
                                    "Zeile 4: :VolumenStrom: keine Daten vom USM\n"
                                    "Zeile 5: :VolumenStrom: keine Daten vom USM\n");
    const QString text = pdftools::Text(pdf);
    EXPECT_FALSE(text.contains("???")) << text.toStdString();
    EXPECT_TRUE(text.contains("Gerät ###")) << text.toStdString();
    EXPECT_TRUE(text.contains("A-5") && text.contains("Schallgeschwindigkeit in m/s")) << text.toStdString();
    EXPECT_TRUE(text.contains("Einheit ###")) << text.toStdString();
    EXPECT_EQ(text.count("###"), 5) << text.toStdString();
}

} // namespace
