/*
 * Shows the curves of a signal set in a table and lets the user edit each one's colour and line
 * width. The rows are the legend rows copied at construction, and edits stay in the grid: a colour
 * in its cell's user data, a width in its combo box. The set changes only when the caller runs
 * Apply, which finds each curve through the path and direction kept in m_rows. Row r of the grid
 * must therefore stay row r of m_rows.
 */
#include "gui/widgets/rawsignal/DlgRawAttribs.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "core/util/QtDialogSettings.h"
#include "gui/widgets/chart/ChartStyle.h"
#include "gui/widgets/rawsignal/RawChart.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum { COL_NAME, COL_COLOUR, COL_WIDTH, COLUMNS };
constexpr int kDialogWidth = 500, kDialogHeight = 260;

} // namespace

// The legend rows are asked for with the cursor off, because just the name cell, the colour and
// the curve's path and direction are used here, no read-out values.
CDlgRawAttribs::CDlgRawAttribs(const CRawSignalSet& set, QWidget* parent)
    : QDialog(parent), m_grid(new QTableWidget(this)), m_rows(set.LegendRows(RAW_CURSOR_OFF))
{
    setWindowTitle(LoadLangString(IDS_RAW_ATTRIBS_CAPTION));
    resize(kDialogWidth, kDialogHeight);
    m_grid->setColumnCount(COLUMNS);
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    m_grid->setHorizontalHeaderLabels(
        {LoadLangString(IDS_RAW_NAME), LoadLangString(IDS_RAW_COLOUR), LoadLangString(IDS_RAW_LINE_WIDTH)});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(COL_NAME, NAME_COLUMN_WIDTH);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const sRawLegendRow& row = m_rows[static_cast<size_t>(r)];
        m_grid->setItem(r, COL_NAME, new QTableWidgetItem(row.cells[0]));
        m_grid->setItem(r, COL_COLOUR, new QTableWidgetItem(LoadLangString(IDS_RAW_COLOUR)));
        // SetRowColour and SetRowWidth look up the cell's item and combo box in the grid, so each
        // must be put there before its setter runs.
        SetRowColour(r, row.colour);
        auto* width = new QComboBox(m_grid);
        for (int w = 1; w <= MAX_WIDTH; ++w)
            width->addItem(QString::number(w));
        m_grid->setCellWidget(r, COL_WIDTH, width);
        // The set keeps a line-type code, not a width; ChartLineWidth turns it into the number
        // shown, and Apply goes back through RawLineType.
        SetRowWidth(r, ChartLineWidth(set.Path(row.path).lineType[row.direction]));
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &CDlgRawAttribs::OnDoubleClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The colour is kept twice: as the background the user sees, and as the plain COLORREF in the user
// role, which Apply reads back. Changing only one of them would make display and result differ.
void CDlgRawAttribs::SetRowColour(int row, COLORREF colour)
{
    QTableWidgetItem* item = m_grid->item(row, COL_COLOUR);
    item->setBackground(ToQColor(colour));
    item->setForeground(Qt::white);
    item->setData(Qt::UserRole, static_cast<uint>(colour));
}

// The combo box is not editable, so a width without an entry, such as 7, leaves the selection as
// it is; in a new row that is 1.
void CDlgRawAttribs::SetRowWidth(int row, int width)
{
    static_cast<QComboBox*>(m_grid->cellWidget(row, COL_WIDTH))->setCurrentText(QString::number(width));
}

void CDlgRawAttribs::OnDoubleClick(int row, int column)
{
    if (column != COL_COLOUR)
        return;
    // The colour dialog starts from the cell's present colour. If it isn't made or is cancelled,
    // the cell keeps that colour.
    const std::unique_ptr<QColorDialog> dialog =
        MakeQtDialog<QColorDialog>(this, m_grid->item(row, COL_COLOUR)->background().color(), this);
    if (dialog && RunModal(*dialog) == QDialog::Accepted)
        SetRowColour(row, ToColorRef(dialog->selectedColor()));
}

void CDlgRawAttribs::Apply(CRawSignalSet& set) const
{
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const sRawLegendRow& row = m_rows[static_cast<size_t>(r)];
        CRaw& raw = set.Path(row.path);
        raw.colour[row.direction] = m_grid->item(r, COL_COLOUR)->data(Qt::UserRole).toUInt();
        const QString width = static_cast<QComboBox*>(m_grid->cellWidget(r, COL_WIDTH))->currentText();
        raw.lineType[row.direction] = RawLineType(width.toInt());
    }
}
