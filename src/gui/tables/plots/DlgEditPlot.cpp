/*
 * Edits a plot definition on copies of its curves and builds a new definition only on OK. The
 * curve copies belong to m_curves, while the grid rows point at them, so a row has to go before
 * its curve does. Typed limits and line types live in the grid cells until OnOK reads them.
 * Adding, removing and moving rows and the autoscale box all end in UpdateScaleCells, which works
 * out anew which limits can be typed and what the unit label says.
 */
#include "gui/tables/plots/DlgEditPlot.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/tables/plots/PlotList.h"
#include "core/tables/plots/PlotPalette.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"
#include "gui/tables/plots/GridEditPlot.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "core/util/QtDialogSettings.h"
#include "gui/ui/grid/GridCell.h"
#include "gui/ui/grid/GridModel.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr QSize DIALOG_SIZE_DLU(620, 300);
// A fixed unit that begins with this mark is no text to show; UpdateScaleCells writes "var" in its
// place.
const QString UNIT_SELECTOR_MARK = QStringLiteral("&");

} // namespace

// The plot is neither copied nor owned: it is read again in OnOK, so it must outlive the dialog.
// The controls and connections are made first because OnInitDialog, called last, fills them.
CDlgEditPlot::CDlgEditPlot(QWidget* parent, int templateId, bool chosenMeters, const sPlotList* plot)
    : CDlgValueEditor(parent, templateId, chosenMeters, true)
    , m_plot(plot)
    , m_grid(new CGridEditPlot(this))
    , m_autoscale(new QCheckBox(this))
    , m_unitLabel(MakeLabel(IDC_Y_UNIT))
{
    SetCtrlId(m_grid, IDC_GRID);
    SetCtrlId(m_autoscale, IDC_AUTOSCALE);
    auto* scale = new QHBoxLayout;
    scale->addWidget(m_autoscale);
    scale->addWidget(m_unitLabel, 1);
    MakeLayout(IDC_CURVES_LABEL, m_grid, scale, 2, 3);
    connect(m_grid, &CGridEditPlot::deleteKey, this, &CDlgEditPlot::RemoveSelected);
    connect(m_autoscale, &QCheckBox::clicked, this, &CDlgEditPlot::OnAutoscale);
    // A mere change of selection also counts as a modification.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_modified = true;
        UpdateButtons();
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        OnGridDblClk(m_grid->Model()->GridRow(index), index.column());
    });
    // A typed limit or line type is a change too.
    connect(m_grid, &CGridCtrl::endEdit, this, [this] { m_modified = true; });
    connect(m_grid, &CGridCtrl::headerEndDrag, this, [this] { m_grid->ExpandColumnsToFit(); });
    // The grid's client area has its width only once shown; the line-type column follows it.
    m_grid->viewport()->installEventFilter(this);
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    OnInitDialog();
}

CDlgEditPlot::~CDlgEditPlot() = default;

bool CDlgEditPlot::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    m_grid->setFrameShape(QFrame::NoFrame);
    static constexpr unsigned SCOPE_TEXTS[] = {IDS_SCOPE_SELECTED, IDS_SCOPE_ALL, IDS_SCOPE_CHOSEN};
    // The scope indexes SCOPE_TEXTS, so a value out of range is pulled to the nearest end: 7 is
    // shown as 2, chosen meters.
    const int scope = std::clamp(m_plot->scope, 0, 2);
    m_plot->MarkUsedColors();
    m_grid->SetEditable(true);
    for (bool fixed : {false, true}) {
        m_grid->GetDefaultCell(fixed).back = fixed ? CGridEditPlot::HEADER_BACK : CGridEditPlot::NORMAL_BACK;
        m_grid->GetDefaultCell(fixed).fore = CGridEditPlot::NORMAL_TEXT;
    }
    m_grid->SetColumnCount(CGridEditPlot::COLUMNS);
    m_grid->SetFixedRowCount(1);
    m_grid->SetRowCount(1);
    const unsigned headers[] = {IDS_USM, IDS_COLUMN_NAME, IDS_TIP_MINIMUM, IDS_TIP_MAXIMUM, IDS_PLOT_COLOUR,
                                IDS_PLOT_LINE_WIDTH};
    for (int column = 0; column < CGridEditPlot::COLUMNS; ++column)
        m_grid->SetItemText(0, column, LoadLangString(headers[column]));
    // The narrow columns widen to show their headings whole.
    for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX, CGridEditPlot::COL_COLOUR}) {
        m_grid->AutoSizeColumn(column);
        m_grid->SetColumnWidth(column, std::max(kLimitColumnWidth, m_grid->GetColumnWidth(column)));
    }
    // Comes after the headings and the three widths above, as it measures the headings and
    // subtracts those widths.
    FitColumns();
    // Each row holds a copy of its curve, so that Cancel leaves the definition untouched.
    for (const CPlotEntry& curve : m_plot->curves) {
        // Held by unique_ptr, so the address given to the grid stays valid when the vector grows.
        m_curves.push_back(std::make_unique<CPlotEntry>(curve));
        m_grid->AddCurveRow(m_curves.back().get());
    }
    m_autoscale->setText(LoadLangString(IDS_PLOT_AUTOSCALE));
    m_autoscale->setChecked(m_plot->autoscale);
    // Reads the autoscale box and the curves in the rows, so both have to be in place.
    UpdateScaleCells();
    InitPicker(IDS_EDIT_PLOT_CAPTION, m_plot->GetTitle(), LoadLangString(SCOPE_TEXTS[scope]), m_plot->title,
               IDS_PLOT_NAME, IDC_CURVES_LABEL, IDS_PLOT_VALUES);
    SkinButtons();
    // The constructor's connections are live while the grid is filled, so whatever they flagged is
    // cleared at the very end.
    m_modified = false;
    return true;
}

bool CDlgEditPlot::HasSelectedRows() const
{
    return !m_grid->GetSelectedRows().empty();
}

void CDlgEditPlot::AddSelectedValue()
{
    m_modified = true;
    const auto* def = static_cast<const Cusewert*>(m_tree->GetSelectedDefinition());
    if (!def)
        return;
    static constexpr int WHICH[] = {SELECTED_USM, ALL_USM, FIXED_USM};
    // Scope 0 gives the selected meter, 1 all meters, 2 one fixed meter, which is taken from the
    // meter list.
    const int which = WHICH[std::clamp(m_plot->scope, 0, 2)];
    CUSM* meter = which == FIXED_USM ? ChosenUsm() : nullptr;
    // A definition of chosen meters needs a meter to add for.
    if (which == FIXED_USM && (!m_usms || m_usms->GetCurSel() < 0 || !meter))
        return;
    // Made before the search because SameMeter compares two entries. A curve is a duplicate only
    // if both definition and meter agree, so the same value of a second meter gets its own row.
    const CPlotEntry wanted(which, def, meter);
    for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row) {
        const CPlotEntry* curve = m_grid->Curve(row);
        if (curve->definition == def && curve->SameMeter(wanted))
            return;
    }
    auto curve = std::make_unique<CPlotEntry>(wanted);
    // The colour is taken only after the duplicate check, so a refused value uses none up.
    curve->colour = AllocPlotColor();
    m_curves.push_back(std::move(curve));
    m_grid->AddCurveRow(m_curves.back().get());
    UpdateScaleCells();
}

void CDlgEditPlot::OnAutoscale()
{
    m_modified = true;
    UpdateScaleCells();
    m_grid->Refresh();
}

// The read-only state tells where a row's limits are: in the cells when editable, otherwise only
// in the curve. The minimum cell speaks for both, as UpdateScaleCells gives the two cells the same
// state.
bool CDlgEditPlot::LimitsEditable(int row) const
{
    return !(m_grid->GetItemState(row, CGridEditPlot::COL_MIN) & GVIS_READONLY);
}

// Two passes: the first compares units and meters over all rows, the second sets the limit cells.
// With autoscale off and three curves in m/s, the label shows m/s and only the first row can be
// typed in. If one curve has another unit, the label shows % and each row has its own limits.
void CDlgEditPlot::UpdateScaleCells()
{
    const int first = m_grid->GetFixedRowCount();
    const int rows = m_grid->GetRowCount();
    // An empty grid has no common unit, so the label falls back to %.
    m_sameUnit = rows > first;
    bool severalMeters = false;
    QString unit;
    for (int row = first; row < rows; ++row) {
        const CPlotEntry* curve = m_grid->Curve(row);
        const QString fixed = curve->definition->GetFixedUnit(nullptr);
        if (row == first)
            unit = fixed;
        else if (fixed != unit)
            m_sameUnit = false;
        // A curve for all meters counts as several meters even when it is the only row.
        if (curve->which == ALL_USM || !curve->SameMeter(*m_grid->Curve(first)))
            severalMeters = true;
    }
    QString unitText = QStringLiteral("%");
    if (m_sameUnit) {
        unitText = unit;
        if (unit.startsWith(UNIT_SELECTOR_MARK))
            unitText = severalMeters ? Sprintf(u"var %s %%", LoadLangString(IDS_PLOT_OR)) : QStringLiteral("var");
    }
    m_unitLabel->setText(Sprintf(u"%s: %s", LoadLangString(IDS_PLOT_Y_UNIT), unitText));
    const bool autoscale = m_autoscale->isChecked();
    for (int row = first; row < rows; ++row) {
        CPlotEntry* curve = m_grid->Curve(row);
        const bool readOnly = autoscale || (m_sameUnit && row != first);
        // Read once before the column loop: the minimum cell turns read-only in the first pass,
        // and asking again for the maximum would then lose its typed text.
        const bool wasEditable = LimitsEditable(row);
        for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX}) {
            double& limit = column == CGridEditPlot::COL_MIN ? curve->minimum : curve->maximum;
            if (readOnly) {
                // The typed limits stay with the curve, with either decimal separator.
                if (wasEditable)
                    ParseDouble(m_grid->GetItemText(row, column), limit);
                m_grid->SetItemBkColour(row, column, CGridEditPlot::READ_ONLY);
                m_grid->SetItemFgColour(row, column, CGridEditPlot::READ_ONLY);
                m_grid->SetItemText(row, column, QString());
                m_grid->SetItemState(row, column, GVIS_READONLY);
            } else {
                m_grid->SetItemBkColour(row, column, CGridEditPlot::NORMAL_BACK);
                m_grid->SetItemFgColour(row, column, CGridEditPlot::NORMAL_TEXT);
                // A cell that was already editable keeps what the user typed; the curve's number
                // is written only when the cell was read-only or is empty.
                if (!wasEditable || m_grid->GetItemText(row, column).isEmpty())
                    m_grid->SetItemText(row, column, Sprintf(u"%g", limit));
                m_grid->SetItemState(row, column, 0);
            }
        }
    }
}

void CDlgEditPlot::MoveSelected(ERowMove move)
{
    m_modified = true;
    const int first = m_grid->GetFixedRowCount();
    std::vector<int> selected;
    for (int row : m_grid->GetSelectedRows())
        selected.push_back(row - first);
    // order[i] is the old index of the row that goes to place i, counted without the header.
    // Moving the second of three rows up gives 1, 0, 2.
    const std::vector<int> order = MoveRows(m_grid->GetRowCount() - first, selected, move);
    // An ascending order means that no row changes its place.
    if (selected.empty() || std::is_sorted(order.begin(), order.end()))
        return;
    // With one common unit the limits belong to the first place, not to the curve in it, so the
    // typed texts are put back there after the move.
    const bool keepFirstLimits = !m_autoscale->isChecked() && m_sameUnit;
    const QString savedMin = m_grid->GetItemText(first, CGridEditPlot::COL_MIN);
    const QString savedMax = m_grid->GetItemText(first, CGridEditPlot::COL_MAX);
    struct sRow
    {
        CPlotEntry* curve;
        QString minimum, maximum, lineType;
    };
    // All rows are read before any is written, because FillRow overwrites rows that later places
    // still need.
    std::vector<sRow> rows;
    for (int row = first; row < m_grid->GetRowCount(); ++row)
        rows.push_back({m_grid->Curve(row), m_grid->GetItemText(row, CGridEditPlot::COL_MIN),
                        m_grid->GetItemText(row, CGridEditPlot::COL_MAX),
                        m_grid->GetItemText(row, CGridEditPlot::COL_LINE_TYPE)});
    QList<int> moved;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = first + static_cast<int>(i);
        const sRow& from = rows[static_cast<std::size_t>(order[i])];
        m_grid->FillRow(row, from.curve, from.minimum, from.maximum);
        m_grid->SetItemText(row, CGridEditPlot::COL_LINE_TYPE, from.lineType);
        if (std::find(selected.begin(), selected.end(), order[i]) != selected.end())
            moved << row;
    }
    // Must run before the saved limits are put back, as it may write the new first curve's own
    // limits into those cells.
    UpdateScaleCells();
    if (keepFirstLimits) {
        m_grid->SetItemText(first, CGridEditPlot::COL_MIN, savedMin);
        m_grid->SetItemText(first, CGridEditPlot::COL_MAX, savedMax);
    }
    m_grid->SelectRows(moved);
    m_grid->Refresh();
}

void CDlgEditPlot::RemoveSelected()
{
    m_modified = true;
    const QList<int> rows = m_grid->GetSelectedRows();
    // Backwards, so that with ascending row numbers a deletion does not shift those still to come:
    // of rows 2 and 4, row 4 goes first and 2 stays valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Fetched before the row is deleted, as the row is the only way to its curve; the curve
        // itself is freed after the row has gone.
        const CPlotEntry* curve = m_grid->Curve(*it);
        m_grid->DeleteRow(*it);
        std::erase_if(m_curves, [curve](const auto& owned) { return owned.get() == curve; });
    }
    // The rows left may now share a unit, or have a new first row that takes the limits.
    UpdateScaleCells();
    m_grid->Refresh();
}

void CDlgEditPlot::OnGridDblClk(int row, int column)
{
    if (column != CGridEditPlot::COL_COLOUR || row < m_grid->GetFixedRowCount() || row >= m_grid->GetRowCount())
        return;
    CPlotEntry* curve = m_grid->Curve(row);
    // A curve for all meters gets no colour dialog.
    if (!curve || curve->which == ALL_USM)
        return;
    const std::unique_ptr<QColorDialog> made = MakeQtDialog<QColorDialog>(this, ToQColor(curve->colour), this);
    if (!made)
        return;
    QColorDialog& dialog = *made;
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // Changes only the row's copy; the colour reaches the definition's successor through OnOK.
    curve->colour = ToColorRef(dialog.selectedColor());
    m_grid->SetItemFgColour(row, column, curve->colour);
    m_grid->SelectRows({row});
    m_modified = true;
}

void CDlgEditPlot::OnOK()
{
    // A false answer here closes the dialog as Cancel does.
    if (!TakeModifiedName(m_plot->title)) {
        reject();
        return;
    }
    const int first = m_grid->GetFixedRowCount();
    // With no curves left the dialog is still accepted, but with an empty m_result.
    if (m_grid->GetRowCount() <= first) {
        m_result.reset();
        AcceptStored();
        return;
    }
    auto result = std::make_unique<sPlotList>();
    result->kind = m_plot->kind;
    result->scope = m_plot->scope;
    result->title = m_name->text();
    result->autoscale = m_autoscale->isChecked();
    for (int row = first; row < m_grid->GetRowCount(); ++row) {
        // Works on a further copy, so a limit that cannot be read leaves the row's curve as it
        // was.
        CPlotEntry curve = *m_grid->Curve(row);
        // Read-only cells are blank; their rows keep the limits stored in the curve.
        if (LimitsEditable(row)) {
            for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX}) {
                double& limit = column == CGridEditPlot::COL_MIN ? curve.minimum : curve.maximum;
                if (!ParseDouble(m_grid->GetItemText(row, column), limit)) {
                    // The dialog stays open with the focus on the unreadable limit, and m_result
                    // is not touched.
                    m_grid->SetFocusCell(row, column);
                    return;
                }
            }
        }
        bool ok = false;
        const int lineType = m_grid->GetItemText(row, CGridEditPlot::COL_LINE_TYPE).trimmed().toInt(&ok);
        // Text that is no number, or a number outside 1 to PLOT_LINE_TYPE_COUNT, becomes line type
        // 1: both "abc" and "0" do.
        curve.lineType = ok && lineType >= 1 && lineType <= PLOT_LINE_TYPE_COUNT ? lineType : 1;
        result->curves.push_back(curve);
    }
    // Handed over only after every row has been read, so m_result never holds part of the curves.
    m_result = std::move(result);
    AcceptStored();
}

void CDlgEditPlot::reject()
{
    // The rows hold bare pointers into m_curves, so they go before the curves are freed.
    m_grid->DeleteNonFixedRows();
    m_curves.clear();
    CDlgBase::reject();
}

void CDlgEditPlot::FitColumns()
{
    // Without a meter list the meter column gets width 0.
    const int usm = m_usms ? kUsmColumnWidth : 0;
    const int lineType = std::max(kLimitColumnWidth, HeadingWidth(CGridEditPlot::COL_LINE_TYPE));
    int room = m_grid->viewport()->width();
    for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX, CGridEditPlot::COL_COLOUR})
        room -= m_grid->GetColumnWidth(column);
    // What is left for the meter and name columns once the line type has its least width.
    const int shared = room - lineType;
    int usmWidth = usm, nameWidth = kNameColumnWidth;
    // Too little room is split in proportion to the usual widths, but no column gets narrower than
    // its heading. With usual widths of 100 and 200 and 240 to share, the meter column gets 80 and
    // the name 160.
    if (shared < usm + kNameColumnWidth) {
        usmWidth = usm ? std::max(HeadingWidth(CGridEditPlot::COL_USM), shared * usm / (usm + kNameColumnWidth)) : 0;
        nameWidth = std::max(HeadingWidth(CGridEditPlot::COL_NAME), shared - usmWidth);
    }
    m_grid->SetColumnWidth(CGridEditPlot::COL_USM, usmWidth);
    m_grid->SetColumnWidth(CGridEditPlot::COL_NAME, nameWidth);
    // The last column takes all the room left over, so the grid is filled to its edge.
    m_grid->SetColumnWidth(CGridEditPlot::COL_LINE_TYPE, std::max(lineType, room - usmWidth - nameWidth));
}

int CDlgEditPlot::HeadingWidth(int column) const
{
    const sGridDefaultCell& header = m_grid->GetDefaultCell(true);
    // Rounded up, with the margin on both sides, so that the heading is not cut.
    return static_cast<int>(std::ceil(QFontMetricsF(header.font).horizontalAdvance(m_grid->GetItemText(0, column))))
           + 2 * header.margin;
}

bool CDlgEditPlot::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid->viewport() && e->type() == QEvent::Resize)
        FitColumns();
    // Passed on in every case: the resize is only observed here, and the base class may watch
    // other objects.
    return CDlgValueEditor::eventFilter(watched, e);
}
