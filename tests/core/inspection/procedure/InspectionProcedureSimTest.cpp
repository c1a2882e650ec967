// The inspection against a meter of the simulator: a new log of a connected meter that has
// not been sampled yet holds nothing to inspect, and the inspection says so.
#include "ScriptedPages.h"
#include "support/ParSimTestSupport.h"

#include <QFile>

namespace {

using InspectionProcedureSimTest = ParSimTest;

TEST_F(InspectionProcedureSimTest, ANewLogOfAMeterNotSampledYetEndsWithAMessage)
{
    // The store as a fresh identification leaves it: connected, without a sample.
    m_meter->GetValueStore()->Init(USM_HISTORY_DEPTH);
    ASSERT_TRUE(m_meter->IsDataValid());
    ASSERT_EQ(m_meter->GetSampleCount(), 0);
    CScriptedPages pages;
    pages.start = [this](CInspectionSettings& s) {
        s.log_mode = LOG_MODE_NEW;
        s.log_duration = 20;
        s.pdf_file = Path("M1.pdf");
        s.log_file = Path("M1.log.csv");
        s.ref_mode = REF_MODE_NONE;
        s.aga10_sos_source = SOS_SOURCE_MANUAL;
        s.aga10_sos_manual = 400;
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

} // namespace
