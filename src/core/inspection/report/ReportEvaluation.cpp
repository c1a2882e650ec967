// Page 1: the sections that judge the log against the limits. Speed of sound: performance,
// each path's deviation from the meter's average, the comparison with the reference and the
// meter's average against the calculated speed of sound. Transducers: AGC deviations and
// signal-to-noise ratios of both transducers of every path.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportJudgement.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/DerivedValues.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/MeterTextIds.h"

#include <array>
#include <cmath>

namespace {

// The deviation of a path's speed of sound from the average in per cent; 0 without an average.
double SosDeviation(double path, double average)
{
    return Ratio((path - average) * 100, average);
}

} // namespace

void CPdfInspectionReport::DrawSosSection()
{
    CPdfPage& page = *m_page;
    const sPage1Layout& layout = Page1Layout(m_threePath);
    const double y0 = layout.sosTop, height = layout.sosHeight;
    const double x0 = ValueColumnX();
    const auto& warning = m_settings.warning;
    const auto& alarm = m_settings.alarm;
    const int boxRight = BOX_RIGHT | BOX_MIDDLE, boxCentre = BOX_CENTRE | BOX_MIDDLE;
    // Column edges: performance, speed of sound, deviation Ist, Ref., Diff., Messwerk, AGA10, Dev.
    const double col[9] = {x0, x0 + 18, x0 + 36, x0 + 46, x0 + 56, x0 + 68, x0 + 86, x0 + 104, x0 + 116};
    int status = STATUS_OK;

    DrawSectionTop(y0, IDS_REPORT_SOS_SECTION);
    for (double x : {col[1], col[2], col[5]})
        page.DrawVLine(x, y0, y0 + height, REPORT_GREY);

    HeaderStyle();
    const double h1 = y0 + HEADER_ROW, h2 = y0 + HEADER_ROW + ROW;
    const QString sosUnit = m_log.GetStoredUnit(SLOT_C0);
    page.TextInBox(Sprintf(u"%s (%s)", LoadLangString(IDS_PERFORMANCE), m_log.GetStoredUnit(SLOT_G0)), col[0], y0,
                   col[1], h1, boxRight);
    page.TextInBox(Sprintf(u"%s (%s)", LoadLangString(IDS_REPORT_SOS), sosUnit), col[1], y0, col[2], h1, boxRight);
    page.TextInBox(LoadLangString(IDS_REPORT_SOS_DEVIATION) + QStringLiteral(" (Pn/Avg, %)"), col[2], y0, col[5], h1,
                   boxCentre);
    page.TextInBox(Sprintf(u"%s (%s)", LoadLangString(IDS_REPORT_SPEED_OF_SOUND), sosUnit), col[5], y0, col[8], h1,
                   boxCentre);
    DrawPathHeader(h1, col[5], 0);

    page.SetStyle(FONT_BOLD, 1.7, 1.0, 0.7);
    const unsigned secondHeader[6] = {IDS_REPORT_ACTUAL, IDS_REPORT_REF_SHORT, IDS_REPORT_DIFF,
                                      IDS_REPORT_METER_VALUE, IDS_REPORT_AGA10, IDS_REPORT_DEV};
    for (int k = 0; k < 6; ++k)
        page.TextInBox(LoadLangString(secondHeader[k]) + (k == 5 ? QStringLiteral(" (%)") : QString()), col[2 + k], h1,
                       col[3 + k], h2, boxRight);

    page.SetStyle(FONT_REGULAR, 1.7, 1.0, 0.7);
    const double average = m_log.GetMean(SLOT_CM);
    const double refAverage = m_referenceAvailable ? GetReferenceValue(SLOT_CM) : NO_VALUE;
    for (int i = 0; i < PathCount(); ++i) {
        const double y = h2 + ROW * i, yb = y + ROW;
        const int performance = JudgeBelow(m_log.GetMean(SLOT_G0 + i), warning[LIMIT_PERFORMANCE_MIN],
                                           alarm[LIMIT_PERFORMANCE_MIN]);
        DrawCell(m_log.GetMeanText(SLOT_G0 + i), col[0], y, col[1], yb, performance);
        Worsen(status, performance);
        page.TextInBox(m_log.GetMeanText(SLOT_C0 + i), col[1], y, col[2], yb, boxRight);
        const double d = SosDeviation(m_log.GetMean(SLOT_C0 + i), average);
        const int deviation = JudgeAbove(std::fabs(d), warning[LIMIT_SOS_AVG], alarm[LIMIT_SOS_AVG]);
        DrawCell(FormatReportNumber(u"%.2f", d), col[2], y, col[3], yb, deviation);
        Worsen(status, deviation);
        if (!m_referenceAvailable)
            continue;
        const double r = SosDeviation(GetReferenceValue(SLOT_C0 + i), refAverage);
        page.TextInBox(FormatReportNumber(u"%.2f", r), col[3], y, col[4], yb, boxRight);
        const int difference = JudgeAbove(std::fabs(d - r), warning[LIMIT_SOS_REF], alarm[LIMIT_SOS_REF]);
        DrawCell(FormatReportNumber(u"%.2f", d - r), col[4], y, col[5], yb, difference);
        Worsen(status, difference);
    }

    // The meter's average against the calculated speed of sound, in the first value row.
    const double c = m_calc.speedOfSound;
    const double a = SosDeviation(average, c);
    // Nothing to compare with: an alarm of its own, shown as "~".
    const bool uncompared = (c == 0 || !HasValue(c) || !std::isfinite(c)) && average != 0;
    page.TextInBox(m_log.GetMeanText(SLOT_CM), col[5], h2, col[6], h2 + ROW, boxRight);
    page.TextInBox(FormatReportNumber(u"%.2f", c), col[6], h2, col[7], h2 + ROW, boxRight);
    const int aga = uncompared ? STATUS_ALARM : JudgeAbove(std::fabs(a), warning[LIMIT_SOS_AGA], alarm[LIMIT_SOS_AGA]);
    DrawCell(uncompared ? QStringLiteral("~") : FormatReportNumber(u"%.2f", a), col[7], h2, col[8], h2 + ROW, aga);
    Worsen(status, aga);
    page.TextInBox(Sprintf(u"%s: %s", LoadLangString(IDS_REPORT_AGA10_SOURCE), m_calc.sourceText), col[6], h2 + ROW,
                   x0 + 186, h2 + 2 * ROW, BOX_MIDDLE);

    // The mean row.
    const double mean = h2 + ROW * PathCount();
    page.font = FONT_BOLD;
    page.TextInBox(LoadLangString(IDS_REPORT_MEAN), PLANE_COLUMN_X, mean, PLANE_COLUMN_X + COLUMN_WIDTH, mean + ROW,
                   BOX_MIDDLE);
    page.font = FONT_REGULAR;
    page.TextInBox(m_log.GetMeanText(SLOT_PERFORMANCE), col[0], mean, col[1], mean + ROW, boxRight);
    page.TextInBox(m_log.GetMeanText(SLOT_CM), col[1], mean, col[2], mean + ROW, boxRight);
    page.DrawHLine(PLANE_COLUMN_X, PAGE_RIGHT, mean + ROW, REPORT_GREY);

    // The limit rows.
    const double limitsTop = mean + ROW;
    DrawLimitLabels(limitsTop);
    for (int k = 0; k < 2; ++k) {
        const auto& limits = k == 0 ? warning : alarm;
        const double y = limitsTop + ROW * k, yb = y + ROW;
        page.TextInBox(Sprintf(u"%.0f", limits[LIMIT_PERFORMANCE_MIN]), col[0], y, col[1], yb, boxRight);
        page.TextInBox(Sprintf(u"±%.2f", limits[LIMIT_SOS_AVG]), col[2], y, col[3], yb, boxRight);
        if (m_referenceAvailable)
            page.TextInBox(Sprintf(u"±%.2f", limits[LIMIT_SOS_REF]), col[4], y, col[5], yb, boxRight);
        page.TextInBox(Sprintf(u"±%.2f", limits[LIMIT_SOS_AGA]), col[7], y, col[8], yb, boxRight);
    }
    DrawStatusCell(status, y0 + height);
}

void CPdfInspectionReport::DrawTransmitters()
{
    CPdfPage& page = *m_page;
    const sPage1Layout& layout = Page1Layout(m_threePath);
    const double y0 = layout.transmittersTop, height = layout.transmittersHeight, bottom = y0 + height;
    const double x0 = ValueColumnX();
    const auto& warning = m_settings.warning;
    const auto& alarm = m_settings.alarm;
    const int boxRight = BOX_RIGHT | BOX_MIDDLE, boxCentre = BOX_CENTRE | BOX_MIDDLE;
    std::array<double, 11> x{};
    for (int k = 0; k <= 10; ++k)
        x[k] = x0 + 8.5 * k;
    const double xs = (m_threePath ? x[2] : x[10]) + 38;
    const double snr[3] = {xs, xs + 8.5, xs + 17};
    int status = STATUS_OK;

    DrawSectionTop(y0, IDS_REPORT_TRANSMITTERS);
    if (!m_threePath) {
        page.DrawVLine(x[2], y0 + HEADER_ROW + ROW, bottom, REPORT_GREY);
        page.DrawVLine(x[7], y0 + HEADER_ROW + ROW, bottom, REPORT_GREY);
        page.DrawVLine(x[5], y0 + HEADER_ROW, bottom, REPORT_GREY);
        page.DrawVLine(x[10], y0 + HEADER_ROW, bottom, REPORT_GREY);
    }
    page.DrawVLine(xs, y0, bottom, REPORT_GREY);

    HeaderStyle();
    const double h1 = y0 + HEADER_ROW, h2 = h1 + ROW;
    const QString db = LoadLangString(IDS_REPORT_DB);
    page.TextInBox(Sprintf(u"%s (%s)", LoadLangString(IDS_REPORT_AGC), db), x0, y0, xs, h1, boxCentre);
    page.TextInBox(Sprintf(u"%s (%s)", LoadLangString(IDS_REPORT_SNR), db), xs, y0, snr[2], h1, boxCentre);
    page.SetStyle(FONT_BOLD, 1.7, 1.0, 0.7);
    if (!m_threePath) {
        page.TextInBox(QStringLiteral("1"), x0, h1, x[5], h2, boxCentre);
        page.TextInBox(QStringLiteral("2"), x[5], h1, x[10], h2, boxCentre);
    }
    page.TextInBox(QStringLiteral("1"), snr[0], h1, snr[1], h2, boxCentre);
    page.TextInBox(QStringLiteral("2"), snr[1], h1, snr[2], h2, boxCentre);
    double headerRow = h2;
    if (!m_threePath) {
        const QString deviation = LoadLangString(IDS_REPORT_DEVIATION);
        page.TextInBox(deviation, x[2], h2, x[5], h2 + ROW, boxCentre);
        page.TextInBox(deviation, x[7], h2, x[10], h2 + ROW, boxCentre);
        page.TextInBox(LoadLangString(IDS_REPORT_DEVIATION_FORMULA), x[10], h2, x[10] + 38, h2 + ROW, BOX_MIDDLE);
        headerRow += ROW;
    }
    DrawPathHeader(headerRow, PAGE_RIGHT, 0);
    page.SetStyle(FONT_BOLD, 1.7, 1.0, 0.7);
    const double rowsTop = headerRow + ROW;
    const QString actual = LoadLangString(IDS_REPORT_ACTUAL), ref = LoadLangString(IDS_REPORT_REF_SHORT),
                  diff = LoadLangString(IDS_REPORT_DIFF);
    QStringList headings = {actual, ref};
    if (!m_threePath)
        headings << actual << ref << diff << actual << ref << actual << ref << diff;
    for (int k = 0; k < headings.size(); ++k)
        page.TextInBox(headings[k], x[k], headerRow, x[k + 1], rowsTop, boxRight);

    // Value rows: transducer 1, then transducer 2 into the same rows.
    page.SetStyle(FONT_REGULAR, 1.7, 1.0, 0.7);
    for (int t = 0; t < 2; ++t) {
        const int agcSlot = t == 0 ? SLOT_AGCUP0 : SLOT_AGCDOWN0;
        const int snrSlot = t == 0 ? SLOT_SNRUP0 : SLOT_SNRDOWN0;
        const int c = 5 * t; // the first AGC column of the transducer
        double agc[USM_PATHS], refAgc[USM_PATHS];
        for (int i = 0; i < USM_PATHS; ++i) {
            agc[i] = m_log.GetMean(agcSlot + i);
            refAgc[i] = m_referenceAvailable ? GetReferenceValue(agcSlot + i) : NO_VALUE;
        }
        for (int i = 0; i < PathCount(); ++i) {
            const double y = rowsTop + ROW * i, yb = y + ROW;
            if (!m_threePath || t == 0) {
                page.TextInBox(m_log.GetMeanText(agcSlot + i), x[c], y, x[c + 1], yb, boxRight);
                if (m_referenceAvailable) {
                    QString text;
                    m_usm->FormatValue(text, agcSlot + i, refAgc[i]);
                    page.TextInBox(HasValue(refAgc[i]) ? text : QStringLiteral("-"), x[c + 1], y, x[c + 2], yb, boxRight);
                }
            }
            if (!m_threePath) {
                const double deviation = AgcDeviation(i, agc, t);
                const int judged = JudgeAbove(std::fabs(deviation), warning[LIMIT_AGC], alarm[LIMIT_AGC]);
                DrawCell(FormatReportNumber(u"%.2f", deviation), x[c + 2], y, x[c + 3], yb, judged);
                Worsen(status, judged);
                if (m_referenceAvailable) {
                    const double refDeviation = AgcDeviation(i, refAgc, t);
                    page.TextInBox(FormatReportNumber(u"%.2f", refDeviation), x[c + 3], y, x[c + 4], yb, boxRight);
                    const double difference = deviation - refDeviation;
                    const int against = JudgeAbove(std::fabs(difference), warning[LIMIT_AGC_REF], alarm[LIMIT_AGC_REF]);
                    DrawCell(FormatReportNumber(u"%.2f", difference), x[c + 4], y, x[c + 5], yb, against);
                    Worsen(status, against);
                }
                if (t == 0) {
                    QString formula;
                    AgcDeviationFormula(formula, i, t);
                    page.TextInBox(formula, x[10], y, x[10] + 38, yb, BOX_MIDDLE, 2);
                }
            }
            const double noise = m_log.GetMean(snrSlot + i);
            const int judged = JudgeBelow(noise, warning[LIMIT_SNR_MIN], alarm[LIMIT_SNR_MIN]);
            DrawCell(m_log.GetMeanText(snrSlot + i), snr[t], y, snr[t + 1], yb, judged);
            Worsen(status, judged);
        }
    }

    // The limit rows.
    const double limitsTop = rowsTop + ROW * PathCount();
    DrawLimitLabels(limitsTop);
    for (int k = 0; k < 2; ++k) {
        const auto& limits = k == 0 ? warning : alarm;
        const double y = limitsTop + ROW * k, yb = y + ROW;
        for (int t = 0; t < 2; ++t) {
            const int c = 5 * t;
            if (!m_threePath) {
                page.TextInBox(Sprintf(u"%.2f", limits[LIMIT_AGC]), x[c + 2], y, x[c + 3], yb, boxRight);
                if (m_referenceAvailable)
                    page.TextInBox(Sprintf(u"%.2f", limits[LIMIT_AGC_REF]), x[c + 4], y, x[c + 5], yb, boxRight);
            }
            page.TextInBox(Sprintf(u"%.1f", limits[LIMIT_SNR_MIN]), snr[t], y, snr[t + 1], yb, boxRight);
        }
    }
    DrawStatusCell(status, bottom);
}
