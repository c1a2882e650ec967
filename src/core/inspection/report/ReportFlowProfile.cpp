// Page 1: the flow profile. Path velocities; for a three-path meter the turbulence, for the
// others the velocity ratio within each plane against the reference and the swirl; profile
// factor and symmetry against their targets; the limits and the section's status.
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportJudgement.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/MeterTextIds.h"

#include <cmath>

// Works from left to right, then from top to bottom: the column edges are fixed first because the
// rules, headers, cells and limit rows all use them. The path rows then print the logged means,
// and the judged cells pass their result through Worsen into one status, which the last call
// draws. m_page must already point to the page, and the log and settings must be filled.
void CPdfInspectionReport::DrawFlowProfile()
{
    CPdfPage& page = *m_page;
    const sPage1Layout& layout = Page1Layout(m_threePath);
    const double top = layout.profileTop, bottom = layout.profileBottom;
    const double x0 = ValueColumnX();
    const double d = x0 + 18;
    // The plane table's path column and the turbulence or swirl column widen for a heading
    // that would otherwise shrink below the size a label keeps.
    LabelStyle();
    // This edge and those after it build on one another, so a wider path column moves everything
    // to its right. At the base widths the plane table takes 7 + 10 + 10 + 12 = 39 mm.
    const double c1 = d + page.FittedColumnWidth(LoadLangString(IDS_PATH), 7);
    const double c2 = c1 + 10, e = c2 + 10;
    // A three-path meter has no plane table, so the turbulence column starts directly after the
    // velocities and c1, c2 and e are not used for drawing.
    const double f = m_threePath ? d : e + 12;
    // The turbulence or swirl heading is printed in the header style, so that style is set before
    // its column is measured.
    HeaderStyle();
    const double g = f + page.FittedColumnWidth(LoadLangString(m_threePath ? IDS_REPORT_TURBULENCE : IDS_REPORT_SWIRL), 12);
    const double h = g + 30;
    const double symmetryRight = h + 20;
    const auto& warning = m_settings.warning;
    const auto& alarm = m_settings.alarm;
    int status = STATUS_OK;

    DrawSectionTop(top, IDS_REPORT_PROFILE_SECTION);
    // With three paths d and f are the same place, and the line at f already closes the velocity
    // column.
    if (!m_threePath)
        page.DrawVLine(d, top, bottom, REPORT_GREY);
    page.DrawVLine(f, top, bottom, REPORT_GREY);
    page.DrawVLine(g, top, bottom, REPORT_GREY);
    page.DrawVLine(h, top, bottom, REPORT_GREY);

    // Headers.
    const double headerBottom = top + HEADER_ROW;
    HeaderStyle();
    const int boxRight = BOX_RIGHT | BOX_MIDDLE;
    // Headers stand between the columns' lines: a wider one is drawn smaller.
    const int headerRight = boxRight | BOX_FIT;
    // The unit is read from the first path's slot and stands for the velocities of all paths.
    page.TextInBox(Sprintf(u"%s(%s)", LoadLangString(IDS_REPORT_VELOCITY_SHORT), m_log.GetStoredUnit(SLOT_VK0)), x0,
                   top, d, headerBottom, headerRight);
    if (m_threePath) {
        page.TextInBox(LoadLangString(IDS_REPORT_TURBULENCE), f, top, g, headerBottom, headerRight);
    } else {
        // One heading spans the four columns of the plane table; their own headings follow in the
        // row below.
        page.TextInBox(LoadLangString(IDS_REPORT_PLANE_RATIO), d, top, f, headerBottom,
                       BOX_CENTRE | BOX_MIDDLE | BOX_FIT);
        page.TextInBox(LoadLangString(IDS_REPORT_SWIRL), f, top, g, headerBottom, headerRight);
    }
    page.TextInBox(LoadLangString(IDS_REPORT_PROFILE_FACTOR), g, top, h, headerBottom, headerRight);
    page.TextInBox(LoadLangString(IDS_REPORT_SYMMETRY), h, top, symmetryRight, headerBottom, headerRight);
    DrawPathHeader(headerBottom, g, 0);

    const double rowsTop = headerBottom + ROW; // 90.9
    if (!m_threePath) {
        LabelStyle();
        page.TextInBox(LoadLangString(IDS_PATH), d, headerBottom, c1, rowsTop, headerRight);
        page.TextInBox(LoadLangString(IDS_REPORT_ACTUAL), c1, headerBottom, c2, rowsTop, headerRight);
        page.TextInBox(LoadLangString(IDS_REPORT_REF_SHORT), c2, headerBottom, e, rowsTop, headerRight);
        page.TextInBox(LoadLangString(IDS_REPORT_DEV) + QStringLiteral(" (%)"), e, headerBottom, e + 12, rowsTop,
                       headerRight);
        page.DrawHLine(PLANE_COLUMN_X, PAGE_RIGHT, headerBottom, REPORT_GREY);
        ValueStyle();
    } else {
        page.SetStyle(FONT_REGULAR, 1.9, 0.7, 0.7);
        page.colour = REPORT_BLACK;
    }

    // Path rows.
    for (int i = 0; i < PathCount(); ++i) {
        // Rows start at 90.9, so the third path of a three-path meter stands at 97.1.
        const double y = rowsTop + ROW * i;
        page.TextInBox(m_log.GetMeanText(SLOT_VK0 + i), x0, y, d, y + ROW, boxRight);
        if (m_threePath) {
            // The box reaches half a row above and below its own row but keeps the same middle:
            // for the first path 89.35 to 95.55 around 92.45, level with the velocity beside it.
            page.TextInBox(m_log.GetMeanText(SLOT_TURBULENZ0 + i), f, y - ROW / 2, g, y + ROW * 1.5, boxRight);
            continue;
        }
        // Two neighbouring paths form a plane. The even index draws one cell two rows high for
        // both, so i = 2 prints "3/4"; this needs an even number of paths.
        if (i % 2 != 0)
            continue;
        const double plane = y + 2 * ROW;
        page.TextInBox(Sprintf(u"%d/%d", i + 1, i + 2), d, y, c1, plane, BOX_CENTRE | BOX_MIDDLE);
        const double r = Ratio(m_log.GetMean(SLOT_VK0 + i), m_log.GetMean(SLOT_VK0 + i + 1));
        page.TextInBox(FormatReportNumber(u"%.4f", r), c1, y, c2, plane, boxRight);
        // Without a reference the reference and deviation cells stay empty and do not affect the
        // status; the measured ratio is still printed.
        if (m_referenceAvailable) {
            const double q = Ratio(GetReferenceValue(SLOT_VK0 + i), GetReferenceValue(SLOT_VK0 + i + 1));
            page.TextInBox(FormatReportNumber(u"%.4f", q), c2, y, e, plane, boxRight);
            // Deviation in percent of the reference ratio: r = 0.98 against q = 1.00 gives -2,
            // which is judged by its magnitude 2 but printed with its sign. When q is 0, Ratio
            // returns 0 and so the deviation is 0.
            const double a = Ratio((r - q) * 100, q);
            const int judged = JudgeAbove(std::fabs(a), warning[LIMIT_IPVR_REF], alarm[LIMIT_IPVR_REF]);
            DrawCell(FormatReportNumber(u"%.4f", a), e, y, e + 12, plane, judged);
            Worsen(status, judged);
        }
        // There is one swirl slot per plane, so i = 0, 2, 4 read the slots 0, 1, 2 from the first.
        const int swirlSlot = SLOT_DRALLWINKEL0 + i / 2;
        const int swirl = JudgeAbove(std::fabs(m_log.GetMean(swirlSlot)), warning[LIMIT_SWIRL_MAX], alarm[LIMIT_SWIRL_MAX]);
        DrawCell(m_log.GetMeanText(swirlSlot), f, y, g, plane, swirl);
        Worsen(status, swirl);
    }

    // Profile factor and symmetry against their targets.
    const double vk0 = m_log.GetMean(SLOT_VK0), vk1 = m_log.GetMean(SLOT_VK0 + 1), vk2 = m_log.GetMean(SLOT_VK0 + 2);
    // The three-path figures are derived here from the means: velocities 8, 12 and 10 give a
    // profile factor of 12 / 9 = 1.33 and a symmetry of 10 / 8 = 1.25. Other meters use the values
    // held in the log.
    const double profile = m_threePath ? Ratio(vk1, (vk0 + vk2) * 0.5) : m_log.GetMean(SLOT_PROFILFAKTOR);
    const double symmetry = m_threePath ? Ratio(vk2, vk0) : m_log.GetMean(SLOT_SYMMETRIE);
    // The limits are distances from the target: target 1.0 with a warning limit of 0.1 accepts 0.9
    // to 1.1.
    const int profileStatus = JudgeOutside(profile, m_settings.profile_factor_target, warning[LIMIT_PROFILE_FACTOR],
                                           alarm[LIMIT_PROFILE_FACTOR]);
    const int symmetryStatus =
        JudgeOutside(symmetry, m_settings.symmetry_target, warning[LIMIT_SYMMETRY], alarm[LIMIT_SYMMETRY]);
    // The judgement uses the unrounded value. With the limits above, 1.104 prints as "1.10" and is
    // still a warning.
    DrawCell(m_threePath ? FormatReportNumber(u"%.2f", profile) : m_log.GetMeanText(SLOT_PROFILFAKTOR), g, rowsTop, h,
             rowsTop + ROW, profileStatus);
    DrawCell(m_threePath ? FormatReportNumber(u"%.2f", symmetry) : m_log.GetMeanText(SLOT_SYMMETRIE), h, rowsTop,
             symmetryRight, rowsTop + ROW, symmetryStatus);
    Worsen(status, profileStatus);
    Worsen(status, symmetryStatus);

    // The limit rows: warning, then alarm.
    const double limitsTop = rowsTop + ROW * PathCount();
    DrawLimitLabels(limitsTop);
    for (int k = 0; k < 2; ++k) {
        const auto& limits = k == 0 ? warning : alarm;
        const double y = limitsTop + ROW * k, yb = y + ROW;
        if (!m_threePath && m_referenceAvailable)
            page.TextInBox(Sprintf(u"±%.4f", limits[LIMIT_IPVR_REF]), e, y, e + 12, yb, boxRight);
        if (!m_threePath)
            page.TextInBox(Sprintf(u"±%.3f", limits[LIMIT_SWIRL_MAX]), f, y, g, yb, boxRight);
        // Both limits share one target, so it is printed only in the warning row.
        page.TextInBox(k == 0 ? Sprintf(u"%.3f   ±%.3f", m_settings.profile_factor_target, limits[LIMIT_PROFILE_FACTOR])
                              : Sprintf(u"±%.3f", limits[LIMIT_PROFILE_FACTOR]),
                       g, y, h, yb, boxRight);
        page.TextInBox(k == 0 ? Sprintf(u"%.3f   ±%.3f", m_settings.symmetry_target, limits[LIMIT_SYMMETRY])
                              : Sprintf(u"±%.3f", limits[LIMIT_SYMMETRY]),
                       h, y, symmetryRight, yb, boxRight);
    }
    // Must come last, when every judgement has been added to the status.
    DrawStatusCell(status, bottom);
}
