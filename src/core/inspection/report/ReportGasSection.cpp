// Page 1: the AGA10 input (pressure, temperature and the gas composition the speed of sound
// was calculated from) and the device calibration (three calibration tables and the
// reference gas typed into the inspection settings).
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/inspection/report/ReportNumbers.h"
#include "core/meter/values/ValueSlots.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"

#include <array>

namespace {

// Three groups side by side from x = 71 end at 176, within PAGE_RIGHT.
constexpr double GROUP_WIDTH = 35;
// Divides only the heading row, leaving 14 mm for the second heading; the component rows use the
// full group width.
constexpr double GROUP_NAME_WIDTH = 21;
// Three tables fill the space from TITLE_COLUMN_X to PAGE_RIGHT exactly: 29 + 3 * 56 = 197. A
// change here moves the last table off the border.
constexpr double TABLE_WIDTH = 56;
constexpr double TABLE_HEADER = 3.3;

// "%.1f unit", or "- unit" for a missing value.
QString WithUnit(double value, const QString& unit)
{
    return HasValue(value) ? Sprintf(u"%.1f %s", value, unit) : Sprintf(u"- %s", unit);
}

} // namespace

// Prints what m_calc holds and calculates nothing itself. When the input is not to be shown, the
// section top is still drawn, with 0 in place of a title, and the method stops there. The sections
// below have fixed places and do not move up.
void CPdfInspectionReport::DrawGasComposition()
{
    CPdfPage& page = *m_page;
    const sPage1Layout& layout = Page1Layout(m_threePath);
    const double y0 = layout.gasTop, bottom = y0 + layout.gasHeight;
    DrawSectionTop(y0, m_calc.showInput ? IDS_REPORT_AGA10_INPUT : 0);
    if (!m_calc.showInput)
        return;

    const QString source = QStringLiteral("-") + LoadLangString(IDS_REPORT_SOURCE);
    const QString rows[4][2] = {
        {LoadLangString(IDS_REPORT_PRESSURE), WithUnit(m_calc.pressure, GetPressureUnitText(m_calc.pressureUnit))},
        {source, m_calc.pressureText},
        {LoadLangString(IDS_REPORT_TEMPERATURE),
         WithUnit(m_calc.temperature, GetTemperatureUnitText(m_calc.temperatureUnit))},
        {source, m_calc.temperatureText}};
    // Both columns may shrink their text, since the boxes end at fixed places: the labels at 44
    // and the values at 71, where the first group begins.
    for (int r = 0; r < 4; ++r) {
        const double y = y0 + ROW * r;
        // The source names a catalogue value with its coordinate: long in some languages.
        LabelStyle();
        page.TextInBox(rows[r][0], TITLE_COLUMN_X, y, 44, y + ROW, BOX_MIDDLE | BOX_SHRINK);
        ValueStyle();
        page.TextInBox(rows[r][1], 44, y, 71, y + ROW, BOX_MIDDLE | BOX_SHRINK);
    }

    // The composition in three groups; C6+ is not printed.
    static const std::array<std::array<int, 8>, 3> groups = {{
        {GAS_C1, GAS_C2, GAS_C3, GAS_IC4, GAS_NC4, GAS_IC5, GAS_NC5, GAS_NEOC5},
        {GAS_C6, GAS_C7, GAS_C8, GAS_C9, GAS_C10, GAS_CO2, GAS_N2, GAS_CO},
        {GAS_H2S, GAS_HE, GAS_AR, GAS_O2, GAS_H2, GAS_H2O, GAS_TOTAL, -1},
    }};
    for (int g = 0; g < 3; ++g) {
        const double x = 71 + GROUP_WIDTH * g, right = x + GROUP_WIDTH;
        // Each group draws its left edge; the first of these lines also separates the composition
        // from the pressure and temperature block.
        page.DrawVLine(x, y0, bottom, REPORT_GREY);
        LabelStyle();
        page.TextInBox(LoadLangString(IDS_REPORT_COMPONENT), x, y0, x + GROUP_NAME_WIDTH, y0 + ROW, BOX_MIDDLE);
        page.TextInBox(LoadLangString(IDS_REPORT_NORMALIZED), x + GROUP_NAME_WIDTH, y0, right, y0 + ROW,
                       BOX_RIGHT | BOX_MIDDLE);
        page.TextInBox(LoadLangString(IDS_REPORT_MOL_PERCENT), x, y0 + ROW, right, y0 + 2 * ROW, BOX_RIGHT | BOX_MIDDLE);
        ValueStyle();
        // Two heading rows and eight components make ten rows of 3.1, which is the section's whole
        // height of 31. A ninth component in a group would run into the calibration section.
        double y = y0 + 2 * ROW;
        for (int component : groups[static_cast<std::size_t>(g)]) {
            // The last group has seven entries, and -1 fills its eighth place. The loop stops
            // there, so the filler has to stay at the end.
            if (component < 0)
                break;
            const QString name = component == GAS_TOTAL ? LoadLangString(IDS_REPORT_TOTAL) : GasComponentLabel(component);
            // Without a composition every component and the total get NO_VALUE, which prints as
            // "-", so the table keeps its labels.
            const double value = m_calc.composition ? (*m_calc.composition)[component] : NO_VALUE;
            // Name and value share one box, the name at its left and the value at its right edge.
            page.TextInBox(name, x, y, right, y + ROW, BOX_MIDDLE);
            page.TextInBox(FormatReportNumber(u"%.3f", value), x, y, right, y + ROW, BOX_RIGHT | BOX_MIDDLE);
            y += ROW;
        }
    }
}

// As with the gas section, a calibration that is switched off leaves the section top without a
// title. Otherwise one loop draws the three tables from a small description of each, and the
// reference gas goes below the first of them.
void CPdfInspectionReport::DrawCalibration()
{
    CPdfPage& page = *m_page;
    const sPage1Layout& layout = Page1Layout(m_threePath);
    const double y0 = layout.calibrationTop, bottom = y0 + layout.calibrationHeight;
    DrawSectionTop(y0, m_settings.show_calibration ? IDS_REPORT_DEVICE_CALIBRATION : 0);
    if (!m_settings.show_calibration)
        return;
    page.DrawVLine(PAGE_RIGHT, y0, bottom, REPORT_GREY);

    const struct
    {
        unsigned title;
        unsigned firstHeader;
        int rows;
        // Refers to the settings' own table, so nothing is copied; the description lives only as
        // long as this call.
        const sCalibrationTable& table;
    } tables[3] = {{IDS_REPORT_GC_CALIBRATION, IDS_REPORT_GC_TEST_NO, 3, m_settings.gcCal},
                   {IDS_REPORT_PRESSURE_TRANSMITTER, IDS_REPORT_TEST_NO, sCalibrationTable::ROWS, m_settings.pCal},
                   {IDS_REPORT_TEMPERATURE_TRANSMITTER, IDS_REPORT_TEST_NO, sCalibrationTable::ROWS, m_settings.tCal}};
    const double column = TABLE_WIDTH / 3;
    const double headerBottom = y0 + TABLE_HEADER + ROW;
    for (int t = 0; t < 3; ++t) {
        const auto& table = tables[t];
        const double x = TITLE_COLUMN_X + TABLE_WIDTH * t;
        HeaderStyle();
        page.TextInBox(LoadLangString(table.title), x, y0, x + TABLE_WIDTH, y0 + TABLE_HEADER, BOX_CENTRE | BOX_MIDDLE);
        page.SetStyle(FONT_BOLD, 1.7, 1, 0.7);
        const unsigned headers[3] = {table.firstHeader, IDS_REPORT_ACTUAL, IDS_REPORT_TARGET};
        for (int c = 0; c < 3; ++c)
            page.TextInBox(LoadLangString(headers[c]), x + column * c, y0 + TABLE_HEADER, x + column * (c + 1),
                           headerBottom, BOX_CENTRE | BOX_MIDDLE);
        const double linesBottom = headerBottom + ROW * table.rows;
        // The first table's right line stops after its three rows. The second table therefore
        // draws its left edge itself, down to its own last row.
        if (t == 1)
            page.DrawVLine(x, y0 + TABLE_HEADER, linesBottom, REPORT_GREY);
        for (int c = 1; c <= 3; ++c) {
            if (t == 2 && c == 3)
                break; // the section's border stands there
            page.DrawVLine(x + column * c, y0 + TABLE_HEADER, linesBottom, REPORT_GREY);
        }
        page.DrawHLine(x, x + TABLE_WIDTH, headerBottom, REPORT_GREY);
        // Changes only the weight; the size and the other values set for the headings stay in
        // force for the cells.
        page.font = FONT_REGULAR;
        for (int r = 0; r < table.rows; ++r) {
            const double y = headerBottom + ROW * r;
            // The cells are printed as entered: they are neither parsed nor compared with each
            // other here.
            for (int c = 0; c < 3; ++c)
                page.TextInBox(table.table.cell[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)],
                               x + column * c, y, x + column * (c + 1), y + ROW, BOX_RIGHT | BOX_MIDDLE, 0.7);
            page.DrawHLine(x, x + TABLE_WIDTH, y + ROW, REPORT_GREY);
        }
    }

    ValueStyle();
    // 18.8 is the 6.4 of headings plus four rows of 3.1, and one row is left to the section's end
    // at 21.9. The box is as wide as the first table, 29 to 85, whose three rows end at 15.7.
    page.TextInBox(Sprintf(u"%s: %s", LoadLangString(IDS_REPORT_REF_GAS), m_settings.refgas), TITLE_COLUMN_X,
                   y0 + 18.8, 85, bottom, BOX_MIDDLE);
}
