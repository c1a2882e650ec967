// The inspection report's primitives against the layout's own numbers: section places of
// both layouts, the judgement of values on, just inside and just beyond their limits, the
// three reference modes, missing values, the worked examples, and what goes wrong.
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/PdfTrend.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/util/TimeUtils.h"
#include "ReportTestSupport.h"
#include "support/ResultNotOpened.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

// Section bottoms of page 1 (the status cells' bottoms) by layout.
struct sBottoms
{
    double profile, sos, transmitters, calibration;
};
constexpr sBottoms SIX = {115.7, 150, 187.4, 240.3};
constexpr sBottoms THREE = {106.4, 131.4, 159.5, 212.4};

class InspectionReportTest : public ReportTest
{
};

TEST_F(InspectionReportTest, BothLayoutsPlaceTheirSectionsFrameAndFooter)
{
    const struct
    {
        bool threePath;
        std::vector<double> tops; // black lines across the page
        sBottoms bottoms;
        int charts;
        double trendTop, trendWidth;
    } layouts[] = {
        {false, {33.5, 84.5, 115.7, 150, 187.4, 218.4}, SIX, 7, 178.6, 100},
        {true, {33.5, 84.5, 106.4, 131.4, 159.5, 190.5}, THREE, 4, 123.4, 184},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.threePath);
        if (l.threePath)
            MakeThreePath();
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log));
        for (double y : l.tops)
            EXPECT_TRUE(m_seen.HasLine(1, 13, y, 197, y, REPORT_BLACK)) << y;
        EXPECT_TRUE(m_seen.HasLine(1, 29, 62.5, 197, 62.5, REPORT_GREY));
        EXPECT_TRUE(m_seen.HasLine(1, 29, 84.5, 29, l.bottoms.calibration, REPORT_BLACK));
        for (double bottom : {l.bottoms.profile, l.bottoms.sos, l.bottoms.transmitters})
            EXPECT_EQ(Status(bottom), REPORT_GREEN) << bottom;
        EXPECT_EQ(m_seen.FillOf(1, 13, 268.5, 197, 284), REPORT_GREY);

        // Titles at their places; the footer right-aligned at 197 with its top at 286.
        EXPECT_TRUE(m_seen.Text(1, "UTRASCHALLZÄHLER"));
        const auto title = m_seen.Text(1, "PRÜFPROTOKOLL");
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->x1, 29);
        EXPECT_DOUBLE_EQ(title->y1, 21.8);
        EXPECT_DOUBLE_EQ(title->size, 5.4);
        for (int page : {1, 2}) {
            const auto footer = m_seen.Text(page, QStringLiteral("Seite %1 von 2").arg(page));
            ASSERT_TRUE(footer);
            EXPECT_DOUBLE_EQ(footer->y1, 286);
            EXPECT_LT(footer->x1, 197);
            EXPECT_GT(footer->x1, 180);
        }
        const auto turned = m_seen.Text(1, "Kalibration");
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->angle, 90);
        EXPECT_DOUBLE_EQ(turned->x1, 27 - 2.1);

        // Page 2: chart frames, trend frames and their width.
        int charts = 0;
        for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect))
            charts += !r.filled && CPrimitives::Near(r.x2 - r.x1, 58) && CPrimitives::Near(r.y2 - r.y1, 50.2) ? 1 : 0;
        EXPECT_EQ(charts, l.charts);
        for (double top : {l.trendTop, l.trendTop + 55.2}) {
            bool frame = false;
            for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect))
                frame |= !r.filled && CPrimitives::Near(r.x1, 13) && CPrimitives::Near(r.y1, top)
                         && CPrimitives::Near(r.x2, 13 + l.trendWidth) && CPrimitives::Near(r.y2, top + 50.2);
            EXPECT_TRUE(frame) << top;
        }
        EXPECT_EQ(m_busy, QList<bool>({true, false}));
        EXPECT_EQ(m_opened, QStringList{m_path});
        m_busy.clear();
    }
}

// One value held at a level for the whole log, the cell it shows in and what it must show.
struct sJudged
{
    const char* what;
    std::map<int, double> held;
    double cell[4];
    std::optional<COLORREF> fill;
    double sectionBottom;
    COLORREF status;
};

TEST_F(InspectionReportTest, ValuesOnJustInsideAndBeyondTheirLimitsColourCellsAndSections)
{
    // Six-path layout: value columns from x0 = 55.
    constexpr double PERF[4] = {55, 122.1, 73, 125.2};        // performance, path 1
    constexpr double DEV[4] = {91, 122.1, 101, 125.2};        // speed-of-sound deviation, path 1
    constexpr double SWIRL[4] = {112, 90.9, 124, 97.1};       // swirl, plane 1
    constexpr double PF[4] = {124, 90.9, 154, 94.0};          // profile factor
    constexpr double SYM[4] = {154, 90.9, 174, 94.0};         // symmetry
    constexpr double SNR2[4] = {186.5, 162.6, 195, 165.7};    // SNR of transducer 2, path 1
    constexpr double AGCDEV[4] = {72, 162.6, 80.5, 165.7};    // AGC deviation, transducer 1, path 1
    const sJudged cases[] = {
        {"performance on its warning limit", {{SLOT_G0, 90}}, {PERF[0], PERF[1], PERF[2], PERF[3]}, {}, SIX.sos, REPORT_GREEN},
        {"performance just below warning", {{SLOT_G0, 89.5}}, {PERF[0], PERF[1], PERF[2], PERF[3]}, REPORT_AMBER, SIX.sos, REPORT_AMBER},
        {"performance just below alarm", {{SLOT_G0, 79.5}}, {PERF[0], PERF[1], PERF[2], PERF[3]}, REPORT_RED, SIX.sos, REPORT_RED},
        {"performance without samples", {{SLOT_G0, NO_VALUE}}, {PERF[0], PERF[1], PERF[2], PERF[3]}, REPORT_RED, SIX.sos, REPORT_RED},
        {"deviation exactly the alarm limit", {{SLOT_C0, 404}}, {DEV[0], DEV[1], DEV[2], DEV[3]}, REPORT_AMBER, SIX.sos, REPORT_AMBER},
        {"deviation just beyond alarm", {{SLOT_C0, 404.5}}, {DEV[0], DEV[1], DEV[2], DEV[3]}, REPORT_RED, SIX.sos, REPORT_RED},
        {"deviation on warning", {{SLOT_C0, 402}}, {DEV[0], DEV[1], DEV[2], DEV[3]}, {}, SIX.sos, REPORT_GREEN},
        {"swirl on warning", {{SLOT_DRALLWINKEL0, -2}}, {SWIRL[0], SWIRL[1], SWIRL[2], SWIRL[3]}, {}, SIX.profile, REPORT_GREEN},
        {"swirl just beyond warning", {{SLOT_DRALLWINKEL0, -2.5}}, {SWIRL[0], SWIRL[1], SWIRL[2], SWIRL[3]}, REPORT_AMBER, SIX.profile, REPORT_AMBER},
        {"swirl beyond alarm", {{SLOT_DRALLWINKEL0 + 1, 4.5}}, {SWIRL[0], SWIRL[1] + 6.2, SWIRL[2], SWIRL[3] + 6.2}, REPORT_RED, SIX.profile, REPORT_RED},
        {"profile factor on the warning end", {{SLOT_PROFILFAKTOR, 1.0625}}, {PF[0], PF[1], PF[2], PF[3]}, {}, SIX.profile, REPORT_GREEN},
        {"profile factor on the alarm end", {{SLOT_PROFILFAKTOR, 0.875}}, {PF[0], PF[1], PF[2], PF[3]}, REPORT_AMBER, SIX.profile, REPORT_AMBER},
        {"profile factor beyond alarm", {{SLOT_PROFILFAKTOR, 1.25}}, {PF[0], PF[1], PF[2], PF[3]}, REPORT_RED, SIX.profile, REPORT_RED},
        {"symmetry just beyond warning", {{SLOT_SYMMETRIE, 0.9}}, {SYM[0], SYM[1], SYM[2], SYM[3]}, REPORT_AMBER, SIX.profile, REPORT_AMBER},
        {"SNR on warning", {{SLOT_SNRDOWN0, 20}}, {SNR2[0], SNR2[1], SNR2[2], SNR2[3]}, {}, SIX.transmitters, REPORT_GREEN},
        {"SNR just below warning", {{SLOT_SNRDOWN0, 19.5}}, {SNR2[0], SNR2[1], SNR2[2], SNR2[3]}, REPORT_AMBER, SIX.transmitters, REPORT_AMBER},
        {"SNR below alarm", {{SLOT_SNRDOWN0, 9.5}}, {SNR2[0], SNR2[1], SNR2[2], SNR2[3]}, REPORT_RED, SIX.transmitters, REPORT_RED},
        // Path 1 against the mean of paths 1, 2, 5, 6: 64 - 61 = 3 dB.
        {"AGC deviation beyond warning", {{SLOT_AGCUP0, 64}}, {AGCDEV[0], AGCDEV[1], AGCDEV[2], AGCDEV[3]}, REPORT_AMBER, SIX.transmitters, REPORT_AMBER},
    };
    for (const sJudged& c : cases) {
        SCOPED_TRACE(c.what);
        const auto log = MakeLog(c.held);
        ASSERT_TRUE(Write(*log));
        const sCellSeen cell = Cell(1, c.cell[0], c.cell[1], c.cell[2], c.cell[3]);
        EXPECT_EQ(cell.fill, c.fill);
        EXPECT_FALSE(cell.text.isEmpty());
        EXPECT_EQ(cell.textColour, c.fill == REPORT_RED ? REPORT_WHITE : REPORT_BLACK);
        EXPECT_EQ(Status(c.sectionBottom), c.status);
    }
}

TEST_F(InspectionReportTest, ChartsColourBarsFromTheLimitOnWhileTheTableWaitsForBeyond)
{
    // A swirl exactly on its warning limit: not coloured on page 1, amber on page 2.
    const auto log = MakeLog({{SLOT_DRALLWINKEL0, 2}});
    ASSERT_TRUE(Write(*log));
    EXPECT_EQ(Cell(1, 112, 90.9, 124, 97.1).fill, std::nullopt);
    // The swirl chart sits in the cell (139, 68.2): its plot starts at (151, 78.2).
    bool amberBar = false;
    for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect))
        amberBar |= r.filled && r.colour == REPORT_AMBER && CPrimitives::Near(r.y1, 78.2 + 6.4) && r.x1 > 151;
    EXPECT_TRUE(amberBar);
    const auto text = m_seen.Text(2, QStringLiteral("2,00"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->colour, REPORT_AMBER);
}

TEST_F(InspectionReportTest, MeterAgainstAMissingCalculationIsAnAlarmShownAsTilde)
{
    constexpr double AGA[4] = {141, 122.1, 159, 125.2};
    constexpr double DEV[4] = {159, 122.1, 171, 125.2};
    const struct
    {
        double calculated;
        double meter;
        const char* aga;
        const char* dev;
        COLORREF status;
    } cases[] = {
        {NO_VALUE, 400, "-", "~", REPORT_RED},
        {0, 400, "0,00", "~", REPORT_RED},
        {NO_VALUE, 0, "-", "-100,00", REPORT_RED}, // (0 - c) * 100 / c, judged by the limits
        {401, 400, "401,00", "-0,25", REPORT_GREEN},
        {396, 400, "396,00", "1,01", REPORT_RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dev);
        m_calc.speedOfSound = c.calculated;
        const auto log = MakeLog({{SLOT_CM, c.meter}, {SLOT_C0, c.meter}, {SLOT_C0 + 1, c.meter}, {SLOT_C0 + 2, c.meter},
                                  {SLOT_C0 + 3, c.meter}, {SLOT_C0 + 4, c.meter}, {SLOT_C0 + 5, c.meter}});
        ASSERT_TRUE(Write(*log));
        EXPECT_EQ(Cell(1, AGA[0], AGA[1], AGA[2], AGA[3]).text, c.aga);
        const sCellSeen dev = Cell(1, DEV[0], DEV[1], DEV[2], DEV[3]);
        EXPECT_EQ(dev.text, c.dev);
        EXPECT_EQ(Status(SIX.sos), c.status);
        EXPECT_EQ(dev.fill, c.status == REPORT_RED ? std::optional<COLORREF>(REPORT_RED) : std::nullopt);
    }
}

TEST_F(InspectionReportTest, SixPathAgcDeviationsOfTheWorkedExample)
{
    const double agc[6] = {60, 62, 70, 71, 61, 59};
    std::map<int, double> held;
    for (int i = 0; i < 6; ++i)
        held[SLOT_AGCUP0 + i] = agc[i];
    const auto log = MakeLog(held);
    ASSERT_TRUE(Write(*log));
    const char* expected[6] = {"-0,50", "1,50", "-0,50", "0,50", "0,50", "-1,50"};
    for (int i = 0; i < 6; ++i) {
        const double y = 162.6 + 3.1 * i;
        const sCellSeen cell = Cell(1, 72, y, 80.5, y + 3.1);
        EXPECT_EQ(cell.text, expected[i]) << i;
        EXPECT_EQ(cell.fill, std::nullopt);
        // Its formula beside the second transducer's columns.
        EXPECT_FALSE(m_seen.TextsIn(1, 142, y, 178, y + 3.1).empty()) << i;
    }
    EXPECT_TRUE(m_seen.Text(1, "AGC1 - (AGC1+AGC2+AGC5+AGC6)/4"));
}

TEST_F(InspectionReportTest, ThreePathLayoutComputesProfileFromThePathsAndShowsTurbulence)
{
    MakeThreePath();
    const auto log = MakeLog({{SLOT_VK0, 4}, {SLOT_VK0 + 1, 5}, {SLOT_VK0 + 2, 5}, {SLOT_TURBULENZ0 + 1, 3.5}});
    ASSERT_TRUE(Write(*log));
    // Columns from x0 = 42: f = 60, g = 72, h = 102.
    const sCellSeen pf = Cell(1, 72, 90.9, 102, 94.0);
    EXPECT_EQ(pf.text, "1,11"); // 5 / ((4 + 5) / 2)
    EXPECT_EQ(pf.fill, REPORT_AMBER);
    const sCellSeen sym = Cell(1, 102, 90.9, 122, 94.0);
    EXPECT_EQ(sym.text, "1,25"); // 5 / 4
    EXPECT_EQ(sym.fill, REPORT_RED);
    EXPECT_EQ(Status(THREE.profile), REPORT_RED);
    EXPECT_FALSE(m_seen.TextsIn(1, 60, 94.0 - 1.55, 72, 97.1).empty()); // turbulence of path 2
    EXPECT_TRUE(m_seen.Text(1, "Turbulenz"));
    EXPECT_FALSE(m_seen.Text(1, "Geschw.verh. in der Ebene"));
    // Transducers: AGC Ist of the first transducers, both SNR columns, no deviations.
    EXPECT_FALSE(m_seen.Text(1, "Formel Abweichung"));
    EXPECT_FALSE(m_seen.Text(1, "AGC1 - (AGC1+AGC2+AGC5+AGC6)/4"));
    EXPECT_FALSE(m_seen.TextsIn(1, 42, 140.9, 50.5, 150.2).empty()); // AGC Ist, paths 1 to 3
    EXPECT_FALSE(m_seen.TextsIn(1, 105.5, 140.9, 114, 150.2).empty()); // SNR 2, xs = 59 + 38
}

TEST_F(InspectionReportTest, ReferenceModesFillTheReferenceBlockAndColumns)
{
    // Mode 0: only "Referenz" and "keine"; the reference cells stay empty, headings stay.
    {
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log));
        EXPECT_FALSE(m_referenceAvailable);
        EXPECT_TRUE(m_seen.Text(1, "keine"));
        EXPECT_TRUE(m_seen.TextsIn(1, 150, 46, 176, 53).empty());
        EXPECT_TRUE(m_seen.TextsIn(1, 90, 90.9, 100, 109.5).empty()); // velocity ratio "Ref."
        EXPECT_TRUE(m_seen.TextsIn(1, 101, 122.1, 123, 146.9).empty()); // SoS "Ref." and "Diff."
        EXPECT_EQ(m_seen.TextsIn(1, 101, 118.9, 111, 122.1).size(), 1u); // the "Ref." heading
        for (int slot : {SLOT_VWK, SLOT_CM, SLOT_AGCUP0})
            EXPECT_EQ(CPdfInspectionReport(&m_meter, *log, nullptr, *m_settings, m_calc).GetReferenceValue(slot), NO_VALUE);
    }
    // Mode 1 with a meter that ignores its serial number: the reason, and no reference.
    {
        m_settings->ref_mode = REF_MODE_DATABASE;
        sUsmSettings settings = m_meter.GetSettings();
        settings.ignoreSerialNumber = true;
        m_meter.ApplySettings(settings, false);
        QString reason;
        ASSERT_FALSE(m_meter.CanUseRefValues(&reason));
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log));
        EXPECT_FALSE(m_referenceAvailable);
        EXPECT_TRUE(m_seen.Text(1, QStringLiteral("automatisch (%1)").arg(reason)));
        settings.ignoreSerialNumber = false;
        m_meter.ApplySettings(settings, false);
    }
    // Mode 1 with a snapshot in the log's flow class: time, velocities and the reference columns.
    {
        MakeLog({{SLOT_C0, 402}});
        m_meter.GetRefValues()->Update();
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log));
        EXPECT_TRUE(m_referenceAvailable);
        EXPECT_TRUE(m_seen.Text(1, "Zeit"));
        EXPECT_TRUE(m_seen.Text(1, "5,00 m/s"));
        EXPECT_TRUE(m_seen.TextsIn(1, 119, 52.7, 197, 52.7).empty()); // no pressures
        // The reference's path 1 deviated by 0.5 % then; now by 0: the difference is -0.5.
        EXPECT_EQ(Cell(1, 101, 122.1, 111, 125.2).text, "0,50");
        EXPECT_EQ(Cell(1, 111, 122.1, 123, 125.2).text, "-0,50");
    }
    // Mode 2: the reference log's name and newest time, velocity and pressure, Ist and Ref.
    {
        m_settings->ref_mode = REF_MODE_LOG_FILE;
        auto reference = MakeLog({{SLOT_VWK, 6}, {SLOT_DRUCK, 41}});
        reference->SetFileName(Path("Messung_alt.log.csv"));
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log, reference.get()));
        EXPECT_TRUE(m_referenceAvailable);
        EXPECT_TRUE(m_seen.Text(1, "Messung_alt.log.csv"));
        EXPECT_TRUE(m_seen.Text(1, FormatTime(reference->GetNewestTime(), false, false)));
        for (const char* text : {"Ist", "Ref.", "5,00 m/s", "6,00 m/s", "Druck"})
            EXPECT_TRUE(m_seen.Text(1, text)) << text;
        EXPECT_EQ(CPdfInspectionReport(&m_meter, *log, reference.get(), *m_settings, m_calc).GetReferenceValue(SLOT_VWK), 6);
        EXPECT_EQ(Cell(1, 90, 90.9, 100, 97.1).text, "1,0000"); // the reference ratio of plane 1
        // Without its log, mode 2 shows no reference.
        ASSERT_TRUE(Write(*log, nullptr));
        EXPECT_FALSE(m_referenceAvailable);
        EXPECT_TRUE(m_seen.Text(1, "keine"));
    }
}

TEST_F(InspectionReportTest, VelocityRatioDeviationOnItsWarningLimitStaysUncoloured)
{
    m_settings->ref_mode = REF_MODE_LOG_FILE;
    m_settings->warning[LIMIT_IPVR_REF] = 1.5625;
    m_settings->alarm[LIMIT_IPVR_REF] = 3.125;
    const auto reference = MakeLog();
    // 5.078125 / 5 = 1.015625 against 1: exactly 1.5625 %.
    const struct
    {
        double vk0;
        std::optional<COLORREF> fill;
        COLORREF status;
    } cases[] = {{5.078125, {}, REPORT_GREEN}, {5.08, REPORT_AMBER, REPORT_AMBER}, {5.2, REPORT_RED, REPORT_RED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vk0);
        const auto log = MakeLog({{SLOT_VK0, c.vk0}});
        ASSERT_TRUE(Write(*log, reference.get()));
        EXPECT_EQ(Cell(1, 100, 90.9, 112, 97.1).fill, c.fill);
        EXPECT_EQ(Status(SIX.profile), c.status);
    }
}

TEST_F(InspectionReportTest, CountersReadEitherSeparatorAndShowAMissingDifferenceAsDash)
{
    // German counters ("1000,00") subtract; an advancing disturbed volume prints in red.
    const auto log = MakeLog({{SLOT_VB_R1 + 3, NO_VALUE}}, 10);
    // The disturbed volume of direction 1 advanced by 1 during the log.
    FillHistory(10, [](int slot, int age) { return slot == SLOT_VB_R1 + 2 ? 50.0 - (age > 4 ? 1 : 0) : Healthy(slot, age); });
    const auto advanced = CLogData::CreateFromUsm(&m_meter, 10);
    ASSERT_TRUE(Write(*advanced));
    const auto volume = m_seen.TextsIn(1, 60, 78.6, 91, 78.8);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0].text, "9,00 m3");
    EXPECT_EQ(volume[0].colour, REPORT_BLACK);
    const auto disturbed = m_seen.TextsIn(1, 92, 78.6, 121, 78.8);
    ASSERT_EQ(disturbed.size(), 1u);
    EXPECT_EQ(disturbed[0].text, "1,00 m3");
    EXPECT_EQ(disturbed[0].colour, REPORT_RED);

    ASSERT_TRUE(Write(*log));
    const auto missing = m_seen.TextsIn(1, 162, 78.6, 191, 78.8);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].text, "-");
    EXPECT_EQ(missing[0].colour, REPORT_BLACK);
    for (const auto& entry : m_seen.all)
        EXPECT_FALSE(entry.p.text.contains("10000000000")) << entry.p.text.toStdString();
}

TEST_F(InspectionReportTest, PageTwoBarsSitAtTheirPlacesWithTheirLabels)
{
    // Six paths in the path-velocity chart at (139, 13): plot top 23.
    const double six[6] = {4.6, 8.3, 13.25, 16.95, 21.9, 25.6};
    {
        const auto log = MakeLog();
        ASSERT_TRUE(Write(*log));
        for (int i = 0; i < 6; ++i) {
            bool bar = false;
            for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect))
                bar |= r.filled && r.x1 >= 151 && r.x2 <= 182 && CPrimitives::Near(r.y1, 23 + six[i])
                       && CPrimitives::Near(r.y2, 23 + six[i] + 2.0) && r.colour == REPORT_PLANE_COLOURS[i / 2];
            EXPECT_TRUE(bar) << i;
        }
        EXPECT_TRUE(m_seen.Text(2, "  6"));
    }
    // Three paths in the chart at (13, 13): plot top 23, bars 8.4 mm apart.
    MakeThreePath();
    const auto log = MakeLog();
    ASSERT_TRUE(Write(*log));
    for (int i = 0; i < 3; ++i) {
        bool bar = false;
        for (const sPdfPrimitive& r : m_seen.Of(2, EPdfPrimitive::Rect))
            bar |= r.filled && r.x1 >= 25 && r.x2 <= 56 && CPrimitives::Near(r.y1, 23 + 6.4 + 8.4 * i);
        EXPECT_TRUE(bar) << i;
    }
    EXPECT_FALSE(m_seen.Text(2, "  4"));
}

TEST_F(InspectionReportTest, ProfileDiagramOfAZeroProfileFactorShowsTheTarget)
{
    // Profile factor 0 (no samples count as 0 too), symmetry 1.02: the line and the point at
    // x of 0, and the profile-factor text is the target.
    const auto log = MakeLog({{SLOT_PROFILFAKTOR, 0}, {SLOT_SYMMETRIE, 1.1}});
    ASSERT_TRUE(Write(*log));
    const auto circles = m_seen.Of(2, EPdfPrimitive::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].colour, REPORT_BLACK);
    EXPECT_EQ(circles[1].colour, REPORT_GREEN);
    EXPECT_LT(circles[0].x1, circles[1].x1);
    EXPECT_TRUE(m_seen.Text(2, "1,000"));
    const auto symmetry = m_seen.Text(2, "1,1000");
    ASSERT_TRUE(symmetry);
    EXPECT_EQ(symmetry->colour, REPORT_AMBER); // outside 1 ± 0.0625, inside 1 ± 0.125

    // A profile-factor warning limit of 0: no amber lines; a factor inside the alarm band is amber.
    m_settings->warning[LIMIT_PROFILE_FACTOR] = 0;
    const auto log2 = MakeLog({{SLOT_PROFILFAKTOR, 1.0625}});
    ASSERT_TRUE(Write(*log2));
    int amberLines = 0;
    for (const sPdfPrimitive& l : m_seen.Of(2, EPdfPrimitive::Line))
        amberLines += l.dashed && l.colour == REPORT_AMBER && l.x1 == l.x2 && l.x1 > 76 && l.x1 < 134 ? 1 : 0;
    EXPECT_EQ(amberLines, 0);
    const auto factor = m_seen.Text(2, "1,0625");
    ASSERT_TRUE(factor);
    EXPECT_EQ(factor->colour, REPORT_AMBER);
}

TEST_F(InspectionReportTest, SectionsShowTheirInputsOrAnEmptyBand)
{
    const auto log = MakeLog();
    ASSERT_TRUE(Write(*log));
    for (const char* text : {"Methan", "90,672", "Summe", "100,000", "40,0 bara", "10,0 °C", "GC Kalibration",
                             "0,998", "40,02", "Ref.Gas: Prüfgas 7", "durchgeführt:", "Datum:", "Station Nord", "OK"})
        EXPECT_TRUE(m_seen.Text(1, text)) << text;
    // The GC table's lines end at y0 + 15.7, the transmitter tables' at y0 + 21.9.
    EXPECT_TRUE(m_seen.HasLine(1, 29 + 56.0 / 3, 218.4 + 3.3, 29 + 56.0 / 3, 218.4 + 15.7, REPORT_GREY));
    EXPECT_TRUE(m_seen.HasLine(1, 85 + 56.0 / 3, 218.4 + 3.3, 85 + 56.0 / 3, 240.3, REPORT_GREY));
    const auto status = m_seen.Text(1, "OK");
    EXPECT_EQ(status->colour, 0x00BD84u);

    m_calc.showInput = false;
    m_settings->show_calibration = false;
    m_gas[GAS_IC4] = NO_VALUE;
    ASSERT_TRUE(Write(*log));
    EXPECT_TRUE(m_seen.TextsIn(1, 13, 187.5, 197, 240.3).empty());
    EXPECT_TRUE(m_seen.HasLine(1, 13, 187.4, 197, 187.4, REPORT_BLACK));
    EXPECT_TRUE(m_seen.HasLine(1, 13, 218.4, 197, 218.4, REPORT_BLACK));
    EXPECT_TRUE(m_seen.HasLine(1, 29, 84.5, 29, 240.3, REPORT_BLACK));

    m_calc.showInput = true;
    m_calc.pressure = NO_VALUE;
    ASSERT_TRUE(Write(*log));
    EXPECT_TRUE(m_seen.Text(1, "- bara"));
    const auto isobutane = m_seen.Text(1, "Isobutan");
    ASSERT_TRUE(isobutane);
    const auto row = m_seen.TextsIn(1, 71, isobutane->y1, 106, isobutane->y1);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[1].text, "-");
}

TEST_F(InspectionReportTest, OneTimeValuesTheMeterDidNotGiveAreMarkedAndGapsNamed)
{
    // The checksums were never read: the report marks them, beside a catalogue version
    // that was.
    const auto log = MakeLog({{SLOT_MATRIXVERSION + 1, NO_VALUE}, {SLOT_MATRIXVERSION + 3, NO_VALUE}});
    ASSERT_TRUE(Write(*log));
    const auto block = m_seen.TextsIn(1, 81, 40, 109, 51);
    QStringList texts;
    for (const sPdfPrimitive& p : block)
        texts << p.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("860"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("###")), 2) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("-")));
    // No gaps: no row for them.
    EXPECT_FALSE(m_seen.Text(1, "Sekunden ohne Daten"));

    m_context.secondsWithoutData = 4;
    ASSERT_TRUE(Write(*log));
    const auto label = m_seen.Text(1, "Sekunden ohne Daten");
    ASSERT_TRUE(label);
    const auto value = m_seen.Text(1, "4 von 10");
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->y1, label->y1);
    EXPECT_EQ(value->colour, REPORT_RED);
    EXPECT_GT(label->y1, m_seen.Text(1, "Log Ende")->y1);
    EXPECT_LT(label->y1 + label->size, 62.5);
}

TEST_F(InspectionReportTest, ReportPictureKeepsItsShapeAtTheTopRight)
{
    const auto log = MakeLog();
    ASSERT_TRUE(Write(*log)); // the built-in 301 × 220 picture
    auto images = m_seen.Of(1, EPdfPrimitive::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].x2 - images[0].x1, 21.6, 0.05); // 15.8 × 301 / 220
    EXPECT_DOUBLE_EQ(images[0].x2, 197);
    EXPECT_DOUBLE_EQ(images[0].y1, 13);
    EXPECT_DOUBLE_EQ(images[0].y2, 28.8);

    // A site picture that is not a JPEG: no picture at all, the titles still there.
    QImage png(40, 30, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(Path("site.png")));
    m_context.sitePicture = Path("site.png");
    ASSERT_TRUE(Write(*log));
    EXPECT_TRUE(m_seen.Of(1, EPdfPrimitive::Image).empty());
    EXPECT_TRUE(m_seen.Text(1, "PRÜFPROTOKOLL"));
}

TEST_F(InspectionReportTest, AwkwardLogsGiveNoUndefinedNumbers)
{
    static const QRegularExpression undefined(QStringLiteral("\\b(nan|inf)"), QRegularExpression::CaseInsensitiveOption);
    const auto awkward = [&](const char* what, std::unique_ptr<CLogData> log) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Write(*log));
        for (const auto& entry : m_seen.all) {
            const sPdfPrimitive& p = entry.p;
            for (double v : {p.x1, p.y1, p.x2, p.y2})
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1000) << p.text.toStdString() << " " << v;
            EXPECT_FALSE(p.text.contains(undefined)) << p.text.toStdString();
        }
        EXPECT_TRUE(QFile::exists(m_path));
    };
    std::map<int, double> zeros, missing;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        zeros[slot] = 0;
        missing[slot] = NO_VALUE;
    }
    m_calc.speedOfSound = 0;
    awkward("zero means", MakeLog(zeros));
    awkward("a single sample", MakeLog({}, 1));
    MakeThreePath();
    awkward("three-path zero means", MakeLog(zeros));
    awkward("every slot missing", MakeLog(missing));

    // A log of 90061 empty seconds: the duration in days, nothing else to show.
    auto empty = std::make_unique<CLogData>(&m_meter);
    empty->SetNewestTime(Clock::NowSecs());
    empty->InitSamples(90061);
    ASSERT_TRUE(Write(*empty));
    EXPECT_TRUE(m_seen.Text(1, " 1 Days 01:01:01"));
}

TEST_F(InspectionReportTest, PathThatCannotBeCreatedShowsTheErrorAndLeavesNoFile)
{
    const auto log = MakeLog();
    EXPECT_FALSE(Write(*log, nullptr, "missing/folder/report.pdf"));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].startsWith("PDF Fehler:\n ")) << m_errors[0].toStdString();
    EXPECT_GT(m_errors[0].size(), 14);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_EQ(m_busy, QList<bool>({true, false}));

    // Without hooks: the program's warning box.
    CPdfInspectionReport report(&m_meter, *log, nullptr, *m_settings, m_calc, m_context);
    EXPECT_FALSE(report.Write(m_path));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], m_errors[0]);
    EXPECT_EQ(m_boxes.types[0], MB_OK | MB_ICONWARNING);
}

// Without hooks, a report that no program opens does not leave the user without a word: a box
// says where it lies.
TEST_F(InspectionReportTest, WithoutHooksAReportThatNothingOpensSaysWhereItLies)
{
    const auto log = MakeLog();
    const QString path = Path("report.pdf");
    CPdfInspectionReport report(&m_meter, *log, nullptr, *m_settings, m_calc, m_context);
    EXPECT_TRUE(report.Write(path));
    EXPECT_EQ(m_boxes.texts, QStringList{ResultNotOpenedText(path)});
    EXPECT_EQ(m_boxes.types, QList<unsigned>{MB_OK | MB_ICONINFORMATION});
}

} // namespace
