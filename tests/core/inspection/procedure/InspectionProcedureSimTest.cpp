// The inspection against a meter of the simulator: a new log of a connected meter that has
// not been sampled yet holds nothing to inspect, and the inspection says so; a recording
// the meter fell silent in is reported before anything is made of it.
#include "ScriptedPages.h"
#include "support/ParSimTestSupport.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class InspectionProcedureSimTest : public ParSimTest
{
protected:
    // A new log of the meter's last seconds, with a manual speed of sound.
    static void NewLog(CInspectionSettings& s, const QString& pdf, const QString& log, int seconds)
    {
        s.log_mode = LOG_MODE_NEW;
        s.log_duration = seconds;
        s.pdf_file = pdf;
        s.log_file = log;
        s.ref_mode = REF_MODE_NONE;
        s.aga10_sos_source = SOS_SOURCE_MANUAL;
        s.aga10_sos_manual = 400;
    }
};

TEST_F(InspectionProcedureSimTest, ANewLogOfAMeterNotSampledYetEndsWithAMessage)
{
    // The store as a fresh identification leaves it: connected, without a sample.
    m_meter->GetValueStore()->Init(USM_HISTORY_DEPTH);
    ASSERT_TRUE(m_meter->IsDataValid());
    ASSERT_EQ(m_meter->GetSampleCount(), 0);
    CScriptedPages pages;
    pages.start = [this](CInspectionSettings& s) {
        NewLog(s, Path("M1.pdf"), Path("M1.log.csv"), 20);
        return PAGE_CONTINUE;
    };
    RunInspectionProcedure(m_meter, pages);
    EXPECT_EQ(pages.readEnds, 1);
    EXPECT_EQ(m_boxes.texts, QStringList{"Das Log enthält keine Messwerte des USM.\r\nDie Prüfung wird beendet."});
    EXPECT_EQ(m_boxes.types.value(0) & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_FALSE(QFile::exists(Path("M1.pdf")));
    EXPECT_FALSE(QFile::exists(Path("M1.log.csv")));
    EXPECT_TRUE(pages.opened.isEmpty());
}

TEST_F(InspectionProcedureSimTest, ARecordingTheMeterFellSilentInAsksBeforeTheReport)
{
    // The meter is gone for a few samples in the middle of the log's seconds. Until its first
    // sample with data the store would build its histories anew when it identifies the meter.
    ASSERT_TRUE(PollUntil([this] { return m_meter->GetValueStore()->IsFirstSampleTaken(); }));
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_EQ(m_sim.Command("drop"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    const int lost = m_meter->GetSampleCount();
    ASSERT_TRUE(PollUntil([&] { return m_meter->GetSampleCount() > lost + 1; }));
    ASSERT_EQ(m_sim.Command("open"), "ok");
    ASSERT_TRUE(PollUntil([this] { return m_meter->IsDataValid(); }));
    const int back = m_meter->GetSampleCount();
    ASSERT_TRUE(PollUntil([&] { return m_meter->GetSampleCount() > back + 1; }));

    const QRegularExpression question(QStringLiteral(
        "^Die Aufzeichnung hat für (\\d+) von (\\d+) Sekunden keine Daten vom USM .*\r\nNeu aufzeichnen\\?"),
        QRegularExpression::DotMatchesEverythingOption);
    const struct
    {
        const char* name;
        QList<int> answers;
        int readEnds;
        bool made;
    } cases[] = {
        {"recorded again, then ended", {IDYES, IDCANCEL}, 2, false},
        {"the report from these data", {IDNO}, 1, true},
        {"ended", {IDCANCEL}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Path("M1.pdf"), log = Path("M1.log.csv");
        QFile::remove(pdf);
        QFile::remove(log);
        m_boxes.texts.clear();
        m_boxes.answers = c.answers;
        CScriptedPages pages;
        pages.start = [&](CInspectionSettings& s) {
            NewLog(s, pdf, log, 600);
            return PAGE_CONTINUE;
        };
        RunInspectionProcedure(m_meter, pages);
        EXPECT_EQ(pages.readEnds, c.readEnds);
        ASSERT_EQ(m_boxes.texts.size(), c.answers.size()) << m_boxes.texts.join(u'|').toStdString();
        QString gaps;
        for (const QString& text : m_boxes.texts) {
            const QRegularExpressionMatch match = question.match(text);
            ASSERT_TRUE(match.hasMatch()) << text.toStdString();
            // At least the two silent samples, and not the seconds before and after them.
            EXPECT_GE(match.captured(1).toInt(), 2);
            EXPECT_LT(match.captured(1).toInt(), match.captured(2).toInt());
            gaps = QStringLiteral("%1 von %2").arg(match.captured(1), match.captured(2));
        }
        // The report tells its reader, who never saw the question, what the log lacks.
        if (c.made) {
            const QString report = pdftools::Text(pdf);
            const QRegularExpression row(QStringLiteral("Sekunden ohne Daten +%1\\b").arg(QRegularExpression::escape(gaps)));
            EXPECT_TRUE(row.match(report).hasMatch()) << report.toStdString();
        }
        EXPECT_EQ(QFile::exists(pdf), c.made);
        EXPECT_EQ(QFile::exists(log), c.made);
        EXPECT_EQ(pages.opened.size(), c.made ? 1 : 0);
    }
}

} // namespace
