// Page 1: site and meter with the reference used, and the volume counters.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/LogbooksTextIds.h"

namespace {

// Page positions in the unit of the drawing calls. SITE_TOP and COUNTERS_TOP are the heights of
// the rules drawn first by the two methods, so the rows below them have to move along when one of
// them changes.
constexpr double SITE_TOP = 33.5;
constexpr double COUNTERS_TOP = 62.5;
// The rows are 3 apart, and GAPS_ROW goes on with the same step: 52.7 + 3 = 55.7. The reference
// block uses the same rows, which keeps all three blocks level.
constexpr double BLOCK_ROWS[5] = {40.7, 43.7, 46.7, 49.7, 52.7};
constexpr double GAPS_ROW = 55.7; // below the log's end, only for a log with gaps
constexpr double LABEL_GAP = 1; // mm at least between a label and its value

QString Time(std::int64_t time)
{
    return FormatTime(time, false, false);
}

// The texts of the reference block.
struct sReference
{
    QString description;
    // Stays false until a branch of DrawSiteAndMeter finds a reference, and is then copied to
    // m_referenceAvailable.
    bool available = false;
    QString time;
    // An empty text switches its label off: the drawing part tests time, refVelocity and
    // refPressure, so the branch that fills this struct also decides which rows get a label.
    QString refVelocity, velocity;
    QString refPressure, pressure;
};

// The newest text of a one-time value, or the mark when the meter did not give it.
QString OneTimeText(const CLogData& log, int slot)
{
    return HasValue(log.GetNewestValue(slot)) ? log.GetNewestText(slot) : REPORT_MISSING_MARK;
}

} // namespace

// Draws three blocks side by side, starting at x 31, 81 and 119, and sets m_referenceAvailable on
// the way. The reference texts are first gathered in an sReference and drawn afterwards, so the
// three reference modes share one layout.
void CPdfInspectionReport::DrawSiteAndMeter()
{
    CPdfPage& page = *m_page;
    page.DrawHLine(PAGE_LEFT, PAGE_RIGHT, SITE_TOP, REPORT_BLACK);
    TitleStyle();
    page.flags = TEXT_LEFT;
    page.TextAt(LoadLangString(IDS_REPORT_SITE_AND_METER), 31, 36);

    // Block 1: the meter, the site and the log.
    const QString block1[5][2] = {{LoadLangString(IDS_USM), m_usm->GetName()},
                                  {LoadLangString(IDS_REPORT_SITE), m_context.siteName},
                                  {LoadLangString(IDS_REPORT_BODY_NUMBER), m_log.GetNewestText(SLOT_MESSWERKNR)},
                                  {LoadLangString(IDS_REPORT_LOG_START), Time(m_log.GetOldestTime())},
                                  {LoadLangString(IDS_REPORT_LOG_END), Time(m_log.GetNewestTime())}};
    // A label takes the room its value, right-aligned after it, leaves.
    const auto labelAndValue = [&](const QString& label, double labelX, const QString& value, double valueRight,
                                   double y, COLORREF valueColour) {
        // The width is measured in the style the value is drawn in, before the label is drawn. A
        // value 12 wide that ends at 71 leaves a label at 31 a room of 71 - 12 - 1 - 31 = 27.
        ValueStyle();
        const double valueWidth = page.TextWidth(value);
        LabelStyle();
        page.flags = TEXT_LEFT;
        page.TextAt(label, labelX, y, valueRight - valueWidth - LABEL_GAP - labelX);
        ValueStyle();
        page.flags = TEXT_RIGHT;
        // The colour is state of the page, so it is set for the value alone and put back to black;
        // otherwise the next label would take over a red value's colour.
        page.colour = valueColour;
        page.TextAt(value, valueRight, y);
        page.colour = REPORT_BLACK;
    };
    for (int row = 0; row < 5; ++row)
        labelAndValue(block1[row][0], 31, block1[row][1], 71, BLOCK_ROWS[row], REPORT_BLACK);
    // A reader who never saw the question before the report learns that the log has gaps.
    if (m_context.secondsWithoutData > 0)
        labelAndValue(LoadLangString(IDS_REPORT_SECONDS_WITHOUT_DATA), 31,
                      Sprintf(LoadLangString(IDS_REPORT_SECONDS_OF), m_context.secondsWithoutData,
                              m_log.GetSampleCount()),
                      71, GAPS_ROW, REPORT_RED);

    // Block 2: catalogue version, checksums and the configuration status.
    for (int row = 0; row < 5; ++row) {
        // The first four rows rely on four consecutive slots from SLOT_MATRIXVERSION on. The fifth
        // row has no slot of its own and takes its text and colour from m_context.
        const int slot = SLOT_MATRIXVERSION + row;
        if (row < 4)
            labelAndValue(m_log.GetSlotLabel(slot), 81, OneTimeText(m_log, slot), 109, BLOCK_ROWS[row], REPORT_BLACK);
        else
            labelAndValue(LoadLangString(IDS_REPORT_CONFIG_STATUS), 81, m_context.configStatusText, 109, BLOCK_ROWS[row],
                          m_context.configStatusColour);
    }

    // The reference.
    sReference ref;
    // The mean is printed as the actual velocity and, in database mode, also handed to
    // GetClassTime to get the time of the reference.
    const double meanVelocity = m_log.GetMean(SLOT_VWK);
    QString meterUnit;
    m_usm->GetValueUnit(meterUnit, SLOT_VWK);
    if (m_settings.ref_mode == REF_MODE_DATABASE) {
        QString reason;
        // The reason is appended whenever it is filled in, whatever the return value, so a reader
        // also sees a remark on a reference that is usable.
        const bool usable = m_usm->CanUseRefValues(&reason);
        ref.description = LoadLangString(IDS_REPORT_REF_AUTOMATIC);
        if (!reason.isEmpty())
            ref.description += Sprintf(u" (%s)", reason);
        const double refVelocity = GetReferenceValue(SLOT_VWK);
        // Both conditions are needed: the meter accepts its reference values, and there is one for
        // the velocity. If either fails, only the description is drawn, with the reason if there
        // is one.
        ref.available = usable && HasValue(refVelocity);
        if (ref.available) {
            const CRefValues* refs = m_usm->GetRefValues();
            QString refUnit;
            // The reference values carry a unit of their own, so the two velocities are each
            // printed with the unit of their source.
            refs->GetUnit(refUnit, SLOT_VWK);
            ref.time = Time(refs->GetClassTime(meanVelocity));
            ref.refVelocity = Sprintf(u"%.2f %s", refVelocity, refUnit);
            ref.velocity = Sprintf(u"%.2f %s", meanVelocity, meterUnit);
        }
    } else if (m_settings.ref_mode == REF_MODE_LOG_FILE && m_refLog) {
        // A reference log is described by its file name without the folder.
        ref.description = GetFileNameOfPath(m_refLog->GetFileName());
        ref.available = true;
        ref.time = Time(m_refLog->GetNewestTime());
        // Here both velocities are printed with the meter's unit, unlike in database mode.
        ref.refVelocity = Sprintf(u"%.2f %s", GetReferenceValue(SLOT_VWK), meterUnit);
        ref.velocity = Sprintf(u"%.2f %s", meanVelocity, meterUnit);
        // Only this branch fills the pressures, so the pressure row appears only with a reference
        // log. They are the newest texts of the two logs, while the actual velocity is a mean.
        ref.refPressure = Sprintf(u"%s %s", m_refLog->GetNewestText(SLOT_DRUCK), m_refLog->GetStoredUnit(SLOT_DRUCK));
        ref.pressure = Sprintf(u"%s %s", m_log.GetNewestText(SLOT_DRUCK), m_log.GetStoredUnit(SLOT_DRUCK));
    } else {
        // Also reached in log file mode when no reference log is loaded.
        ref.description = LoadLangString(IDS_REPORT_REF_NONE);
    }
    // Stored ahead of the early return below, so it is also set when there are no values to draw.
    m_referenceAvailable = ref.available;

    // The labels end before the values at 144, which end at the page's edge.
    constexpr double REF_LABEL_X = 119, REF_VALUE_X = 144;
    // 144 - 1 - 119 = 24, the same for each label of this block.
    constexpr double REF_LABEL_WIDTH = REF_VALUE_X - LABEL_GAP - REF_LABEL_X;
    LabelStyle();
    page.flags = TEXT_LEFT;
    page.TextAt(LoadLangString(IDS_REPORT_REFERENCE), REF_LABEL_X, BLOCK_ROWS[0], REF_LABEL_WIDTH);
    if (!ref.time.isEmpty())
        page.TextAt(LoadLangString(IDS_LOGBOOK_TIME), REF_LABEL_X, BLOCK_ROWS[1], REF_LABEL_WIDTH);
    if (!ref.refVelocity.isEmpty())
        page.TextAt(LoadLangString(IDS_REPORT_GAS_VELOCITY), REF_LABEL_X, BLOCK_ROWS[3], REF_LABEL_WIDTH);
    if (!ref.refPressure.isEmpty())
        page.TextAt(LoadLangString(IDS_REPORT_PRESSURE), REF_LABEL_X, BLOCK_ROWS[4], REF_LABEL_WIDTH);
    ValueStyle();
    page.TextAt(ref.description, REF_VALUE_X, BLOCK_ROWS[0], PAGE_RIGHT - REF_VALUE_X);
    page.TextAt(ref.time, REF_VALUE_X, BLOCK_ROWS[1], PAGE_RIGHT - REF_VALUE_X);
    // With neither velocity nor pressure the column headings would stand above nothing. The
    // description and the time are already drawn at this point.
    if (ref.refVelocity.isEmpty() && ref.refPressure.isEmpty())
        return;
    page.flags = TEXT_RIGHT;
    // The headings and figures form two right-aligned columns, the actual values ending at 154 and
    // the reference values at 174.
    page.TextAt(LoadLangString(IDS_REPORT_ACTUAL), 154, BLOCK_ROWS[2]);
    page.TextAt(LoadLangString(IDS_REPORT_REF_SHORT), 174, BLOCK_ROWS[2]);
    page.TextAt(ref.velocity, 154, BLOCK_ROWS[3]);
    page.TextAt(ref.refVelocity, 174, BLOCK_ROWS[3]);
    page.TextAt(ref.pressure, 154, BLOCK_ROWS[4]);
    page.TextAt(ref.refPressure, 174, BLOCK_ROWS[4]);
}

// Draws a table with the rows label, start, end and difference: first the time column, then one
// column for each counter.
void CPdfInspectionReport::DrawCounters()
{
    CPdfPage& page = *m_page;
    page.DrawHLine(TITLE_COLUMN_X, PAGE_RIGHT, COUNTERS_TOP, REPORT_GREY);
    TitleStyle();
    page.flags = TEXT_LEFT;
    page.TextAt(LoadLangString(IDS_REPORT_COUNTERS), 31, 65);

    constexpr double LABEL_Y = 69.7, START_Y = 72.7, END_Y = 75.7, DIFF_Y = 78.7;
    LabelStyle();
    page.TextAt(LoadLangString(IDS_REPORT_START), 31, START_Y);
    page.TextAt(LoadLangString(IDS_REPORT_END), 31, END_Y);
    page.TextAt(LoadLangString(IDS_REPORT_DIFF), 31, DIFF_Y);
    ValueStyle();
    page.flags = TEXT_RIGHT;
    page.TextAt(Time(m_log.GetOldestTime()), 61, START_Y);
    page.TextAt(Time(m_log.GetNewestTime()), 61, END_Y);
    // The duration comes from the number of samples, one counting as one second, and not from
    // subtracting the two times above.
    page.TextAt(FormatDuration(m_log.GetSampleCount()), 61, DIFF_Y);

    // VB_R1, VBS_R1, VB_R2, VBS_R2: the volume and the disturbed volume of both directions.
    const struct
    {
        // The slots lie in the order volume 1, volume 2, disturbed 1, disturbed 2. The offsets 0,
        // 2, 1, 3 therefore put each direction's disturbed volume next to its volume.
        int slot;
        double x;
        bool disturbed;
    } columns[] = {{SLOT_VB_R1, 91, false}, {SLOT_VB_R1 + 2, 121, true}, {SLOT_VB_R1 + 1, 161, false},
                   {SLOT_VB_R1 + 3, 191, true}};
    for (const auto& column : columns) {
        const QString unit = m_log.GetStoredUnit(column.slot);
        // The printed texts are also what CounterDifference gets, so the difference belongs to the
        // figures the reader sees.
        const QString start = m_log.GetSecondText(column.slot);
        const QString end = m_log.GetNewestText(column.slot);
        LabelStyle();
        page.flags = TEXT_RIGHT;
        page.TextAt(m_log.GetSlotLabel(column.slot), column.x, LABEL_Y);
        ValueStyle();
        page.flags = TEXT_RIGHT;
        page.TextAt(Sprintf(u"%s %s", start, unit), column.x, START_Y);
        page.TextAt(Sprintf(u"%s %s", end, unit), column.x, END_Y);
        // A difference that cannot be read is shown as missing, not as a red -1e22.
        const double difference = CounterDifference(start, end);
        if (!HasValue(difference)) {
            page.TextAt(QStringLiteral("-"), column.x, DIFF_Y);
            continue;
        }
        // Disturbed volume that grew during the log is a finding, ordinary volume is not: a
        // difference of 0.50 is red at 121 and 191 but black at 91 and 161.
        if (column.disturbed && difference != 0)
            page.colour = REPORT_RED;
        page.TextAt(Sprintf(u"%.2f %s", difference, unit), column.x, DIFF_Y);
        page.colour = REPORT_BLACK;
    }
}
