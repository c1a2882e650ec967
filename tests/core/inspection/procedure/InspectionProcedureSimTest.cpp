// The inspection against a meter of the simulator: a new log of a connected meter that has
// not been sampled yet holds nothing to inspect, and the inspection says so; a recording
// the meter fell silent in is reported before anything is made of it; a report remade from
// the saved log is the report made of the recording.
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

// The log is the inspection's record: a second inspector who remakes the report from the
// saved log gets the same page, figure by figure, as the report made of the new recording.
TEST_F(InspectionProcedureSimTest, AReportRemadeFromItsLogShowsTheSameFigures)
{
    constexpr int seconds = 10;
    ASSERT_TRUE(PollUntil([this] { return m_meter->GetSampleCount() >= seconds; }));
    // The meter's own speed of sound and gas, read from the log like every other figure.
    CScriptedPages first;
    first.start = [this](CInspectionSettings& s) {
        NewLog(s, Path("first.pdf"), Path("first.log.csv"), seconds);
        s.aga10_sos_source = SOS_SOURCE_METER;
        return PAGE_CONTINUE;
    };
    RunInspectionProcedure(m_meter, first);
    ASSERT_EQ(first.opened, QStringList{Path("first.pdf")}) << m_boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(QFile::copy(Path("first.log.csv"), Path("copy.log.csv")));

    CScriptedPages again;
    again.start = [this](CInspectionSettings& s) {
        NewLog(s, Path("again.pdf"), Path("again.log.csv"), seconds);
        s.aga10_sos_source = SOS_SOURCE_METER;
        s.log_mode = LOG_MODE_EXISTING;
        s.log_file_existing = Path("copy.log.csv");
        return PAGE_CONTINUE;
    };
    RunInspectionProcedure(m_meter, again);
    ASSERT_EQ(again.opened, QStringList{Path("again.pdf")}) << m_boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();

    const QStringList report = pdftools::Text(Path("first.pdf")).split(u'\n');
    const QStringList remade = pdftools::Text(Path("again.pdf")).split(u'\n');
    ASSERT_GT(report.size(), 50);
    for (qsizetype line = 0; line < std::min(report.size(), remade.size()); ++line)
        EXPECT_EQ(remade[line].toStdString(), report[line].toStdString()) << "line " << line + 1;
    EXPECT_EQ(remade.size(), report.size());
    // The log written again is the one the report was made of.
    QFile log(Path("first.log.csv")), rewritten(Path("again.log.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly) && rewritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(rewritten.readAll(), log.readAll());
}

} // namespace
