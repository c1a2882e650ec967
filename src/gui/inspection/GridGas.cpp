#include "gui/inspection/GridGas.h"

#include "core/inspection/InspectionSettings.h"
#include "core/inspection/wizard/GasEntryRules.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/style/Palette.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int ABBREVIATION_WIDTH = 45, VALUE_WIDTH = 90;
constexpr int LABEL_MIN_WIDTH = 150; // "Schwefelwasserstoff"
constexpr int GRID_LINE_AND_ROUNDING = 3;
constexpr int HEAD_ROWS = 2;
constexpr const char16_t* VALUE_FORMAT = u"%.3f";

QString Value(double value)
{
    return Sprintf(VALUE_FORMAT, value);
}

} // namespace

CGridGas::CGridGas(QWidget* parent, const CInspectionSettings& settings) : CSparkGrid(parent), m_settings(settings)
{
    SetColumnCount(COLUMNS);
    SetRowCount(ROWS);
    // The head rows keep their place and show in the heading font.
    SetFixedRowCount(HEAD_ROWS);
    for (int row = 0; row < ROWS; ++row)
        SetRowHeight(row, ROW_HEIGHT);
    SetGridBkColour(CLR_READONLY);
    SetItemText(0, COLUMN_ENTERED, LoadLangString(IDS_REPORT_MOL_PERCENT));
    MergeCells(0, COLUMN_ENTERED, 0, COLUMN_NORMALIZED);
    SetItemText(1, COLUMN_LABEL, LoadLangString(IDS_WIZ_COMPONENT));
    SetItemText(1, COLUMN_ABBREVIATION, LoadLangString(IDS_WIZ_ABBREVIATION));
    SetItemText(1, COLUMN_ENTERED, LoadLangString(IDS_WIZ_UNNORMALIZED));
    SetItemText(1, COLUMN_NORMALIZED, LoadLangString(IDS_WIZ_NORMALIZED));
    for (int component = 0; component < GAS_COMPONENTS; ++component) {
        const int row = RowOf(component);
        SetItemText(row, COLUMN_LABEL, GasComponentLabel(component));
        SetItemText(row, COLUMN_ABBREVIATION,
                    QString::fromLatin1(GAS_COMPONENT_TABLE[static_cast<std::size_t>(component)].abbreviation));
    }
    SetItemText(TOTAL_ROW, COLUMN_LABEL, LoadLangString(IDS_WIZ_TOTAL));
    SetItemText(TOTAL_ROW, COLUMN_NORMALIZED, Value(GAS_FULL));
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const bool body = row >= FIRST_COMPONENT_ROW && row < TOTAL_ROW;
            if (!body || column != COLUMN_ENTERED) {
                SetItemState(row, column, GVIS_READONLY);
                if (row >= HEAD_ROWS)
                    SetItemBkColour(row, column, CLR_READONLY);
            }
            if (column >= COLUMN_ENTERED && row >= HEAD_ROWS)
                SetItemFormat(row, column, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(CLIENT_HEIGHT + 2 * frameWidth());
    setMinimumWidth(LABEL_MIN_WIDTH + HeadedColumnWidth(COLUMN_ABBREVIATION, ABBREVIATION_WIDTH) + 2 * ValueColumnWidth()
                    + 2 * frameWidth());
    connect(this, &CGridCtrl::endEdit, this, &CGridGas::OnEndEdit);
}

void CGridGas::SetComposition(const sGasComposition* composition)
{
    if (composition)
        m_entered = *composition;
    SetEditableCells();
    ShowEntered();
    Normalize();
}

void CGridGas::Normalize()
{
    sGasComposition::Normalize(m_entered, m_settings.normalization_method, m_normalized);
    ShowNormalized();
    SetItemText(TOTAL_ROW, COLUMN_ENTERED, Value(m_entered[GAS_TOTAL]));
    // Normalising sums C6 to C10 into C6+, which a split gave the typed C6+ back.
    SetItemText(RowOf(GAS_C6PLUS), COLUMN_ENTERED, Value(m_entered[GAS_C6PLUS]));
}

void CGridGas::SetEditableCells()
{
    for (int component = 0; component < GAS_COMPONENTS; ++component) {
        const bool editable = IsGasEntryEditable(component, m_settings.c6_split);
        SetItemState(RowOf(component), COLUMN_ENTERED, editable ? 0 : GVIS_READONLY);
        SetItemBkColour(RowOf(component), COLUMN_ENTERED, editable ? CLR_WHITE : CLR_READONLY);
    }
}

void CGridGas::ShowEntered()
{
    for (int component = 0; component < GAS_COMPONENTS; ++component)
        SetItemText(RowOf(component), COLUMN_ENTERED, Value(m_entered[component]));
}

void CGridGas::ShowNormalized()
{
    for (int component = 0; component < GAS_COMPONENTS; ++component)
        SetItemText(RowOf(component), COLUMN_NORMALIZED, Value(m_normalized[component]));
}

void CGridGas::OnEndEdit(int row, int column)
{
    if (column != COLUMN_ENTERED || row < FIRST_COMPONENT_ROW || row >= TOTAL_ROW)
        return;
    const int component = row - FIRST_COMPONENT_ROW;
    m_entered[component] = ParseGasEntry(GetItemText(row, column));
    if (component == GAS_C6PLUS)
        m_entered.SplitHexanePlus(m_settings.c6_split, m_settings.c6_split_c6, m_settings.c6_split_c7);
    ShowEntered();
    Normalize();
    emit compositionEdited();
}

void CGridGas::focusInEvent(QFocusEvent* e)
{
    CSparkGrid::focusInEvent(e);
    SetFocusCell(RowOf(GAS_C1), COLUMN_ENTERED);
}

int CGridGas::HeadedColumnWidth(int column, int minimum)
{
    // Wide enough for the column's head in the heading font, which may be wider than the
    // program's original font was, in every language.
    const QFontMetrics heading(GetDefaultCell(true).font);
    const int margin = 2 * sGridDefaultCell::kDefaultMargin + GRID_LINE_AND_ROUNDING;
    return std::max(minimum, heading.horizontalAdvance(GetItemText(1, column)) + margin);
}

int CGridGas::ValueColumnWidth()
{
    return std::max(HeadedColumnWidth(COLUMN_ENTERED, VALUE_WIDTH), HeadedColumnWidth(COLUMN_NORMALIZED, VALUE_WIDTH));
}

void CGridGas::resizeEvent(QResizeEvent* e)
{
    CSparkGrid::resizeEvent(e);
    const int value = ValueColumnWidth();
    const int abbreviation = HeadedColumnWidth(COLUMN_ABBREVIATION, ABBREVIATION_WIDTH);
    SetColumnWidth(COLUMN_LABEL, std::max(viewport()->width() - abbreviation - 2 * value, 0));
    SetColumnWidth(COLUMN_ABBREVIATION, abbreviation);
    SetColumnWidth(COLUMN_ENTERED, value);
    SetColumnWidth(COLUMN_NORMALIZED, value);
}
