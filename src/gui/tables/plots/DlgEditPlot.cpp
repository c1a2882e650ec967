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
#include "gui/tables/lists/ValueEditorLayout.h"
#include "gui/tables/plots/GridEditPlot.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/grid/GridCell.h"
#include "gui/ui/grid/GridModel.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize DIALOG_SIZE_DLU(620, 300);
// The line-type column takes the room the other columns leave.
constexpr int OTHER_COLUMNS_WIDTH = 320;
const QString UNIT_SELECTOR_MARK = QStringLiteral("&");


} // namespace

CDlgEditPlot::CDlgEditPlot(QWidget* parent, int templateId, bool chosenMeters, const sPlotList* plot)
    : CDlgBase(templateId, parent)
    , m_plot(plot)
    , m_chosenMeters(chosenMeters)
    , m_name(new CSparkColorEdit(this))
    , m_search(new CSparkColorEditWithPng(this))
    , m_tree(new CTreeValues(this))
    , m_grid(new CGridEditPlot(this))
    , m_autoscale(new QCheckBox(this))
    , m_unitLabel(ValueEditorLabel(this, IDC_Y_UNIT))
{
    if (templateId == IDD_CHOSEN_METERS)
        m_usms = new CSparkHoverList(this);
    else
        m_version = new CMatrixCombo(this);
    MakeLayout();
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    OnInitDialog();
}

CDlgEditPlot::~CDlgEditPlot() = default;

void CDlgEditPlot::MakeLayout()
{
    SetCtrlId(m_grid, IDC_GRID);
    SetCtrlId(m_autoscale, IDC_AUTOSCALE);
    QVBoxLayout* left = MakeValuePickerColumn(this, {m_name, m_usms, m_version, m_search, m_tree});

    auto* add = new CSparkButton(this);
    SetCtrlId(add, IDC_ADD);
    CSparkButton* remove = nullptr;
    QVBoxLayout* moves = MakeRowButtons(this, [this](ERowMove move) { MoveSelected(move); }, &remove);
    auto* table = new QHBoxLayout;
    table->addWidget(m_grid, 1);
    table->addLayout(moves);
    auto* right = new QVBoxLayout;
    right->addWidget(ValueEditorLabel(this, IDC_CURVES_LABEL));
    right->addLayout(table, 1);
    auto* scale = new QHBoxLayout;
    scale->addWidget(m_autoscale);
    scale->addWidget(m_unitLabel, 1);
    right->addLayout(scale);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addWidget(add, 0, Qt::AlignVCenter);
    columns->addLayout(right, 3);
    CSparkButton* ok = nullptr;
    CSparkButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeOkCancelRow(this, &ok, &cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CDlgEditPlot::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CDlgEditPlot::OnDeleteCurves);
    connect(m_grid, &CGridEditPlot::deleteKey, this, &CDlgEditPlot::OnDeleteCurves);
    connect(ok, &QPushButton::clicked, this, &CDlgEditPlot::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgEditPlot::reject);
    connect(m_autoscale, &QCheckBox::clicked, this, &CDlgEditPlot::OnAutoscale);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CDlgEditPlot::OnAdd);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgEditPlot::UpdateButtons);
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
    connect(m_search, &QLineEdit::textChanged, this, &CDlgEditPlot::FillTree);
    if (m_version)
        connect(m_version, &QComboBox::currentIndexChanged, this, &CDlgEditPlot::FillTree);
}

CSparkButton* CDlgEditPlot::Button(int id) const
{
    return static_cast<CSparkButton*>(FindCtrl(const_cast<CDlgEditPlot*>(this), id));
}

bool CDlgEditPlot::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    m_tree->setFrameShape(QFrame::NoFrame);
    m_grid->setFrameShape(QFrame::NoFrame);
    static constexpr unsigned SCOPE_TEXTS[] = {IDS_SCOPE_SELECTED, IDS_SCOPE_ALL, IDS_SCOPE_CHOSEN};
    const int scope = std::clamp(m_plot->scope, 0, 2);
    setWindowTitle(Sprintf(u"%s - %s (%s)", LoadLangString(IDS_EDIT_PLOT_CAPTION), m_plot->GetTitle(),
                           LoadLangString(SCOPE_TEXTS[scope])));
    m_name->SetText(m_plot->title);
    m_plot->MarkUsedColors();
    if (m_usms) {
        for (CUSM* meter : AppCore()->GetMeters())
            m_usms->SetItemData(m_usms->InsertItem(m_usms->GetItemCount(), meter->GetName()), meter);
        m_usms->SetCurSel(0, true);
    }
    FillTree();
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
    m_grid->SetColumnWidth(CGridEditPlot::COL_USM, m_chosenMeters ? kUsmColumnWidth : 0);
    m_grid->SetColumnWidth(CGridEditPlot::COL_NAME, kNameColumnWidth);
    for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX, CGridEditPlot::COL_COLOUR})
        m_grid->SetColumnWidth(column, kLimitColumnWidth);
    FitLineTypeColumn();
    // Each row holds a copy of its curve, so that Cancel leaves the definition untouched.
    for (const CPlotEntry& curve : m_plot->curves) {
        m_curves.push_back(std::make_unique<CPlotEntry>(curve));
        m_grid->AddCurveRow(m_curves.back().get());
    }
    m_autoscale->setText(LoadLangString(IDS_PLOT_AUTOSCALE));
    m_autoscale->setChecked(m_plot->autoscale);
    UpdateScaleCells();
    CSparkButton* add = Button(IDC_ADD);
    add->SetPng(IDP_ADD_RIGHT, false);
    add->setText(LoadLangString(IDS_EDIT_LIST_ADD));
    SetRowButtonTips(this, ToolTips());
    const std::pair<int, unsigned> labels[] = {{IDC_NAME_LABEL, IDS_PLOT_NAME},
                                               {IDC_USM_LABEL, IDS_EDIT_LIST_CHOOSE_USM},
                                               {IDC_VALUE_LABEL, IDS_EDIT_LIST_CHOOSE_VALUE},
                                               {IDC_CURVES_LABEL, IDS_PLOT_VALUES},
                                               {IDC_VERSION_LABEL, IDS_EDIT_LIST_VERSION}};
    for (const auto& [id, text] : labels) {
        if (auto* label = qobject_cast<QLabel*>(FindCtrl(this, id)))
            label->setText(LoadLangString(text));
    }
    m_search->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    m_search->SetCueText(LoadLangString(IDS_SEARCH_VALUE));
    Button(IDOK)->setText(LoadLangString(IDS_EDIT_LIST_SAVE));
    Button(IDCANCEL)->setText(LoadLangString(IDS_LISTS_CANCEL));
    SkinButtons();
    UpdateButtons();
    m_modified = false;
    return true;
}

const CUSMWerte* CDlgEditPlot::ChosenVersion() const
{
    if (m_version)
        return m_version->GetSelectedVersion();
    const CUSM* meter = ChosenUsm();
    return meter ? meter->GetUsmWerte() : nullptr;
}

CUSM* CDlgEditPlot::ChosenUsm() const
{
    if (m_usms && m_usms->GetCurSel() >= 0)
        return static_cast<CUSM*>(m_usms->GetItemData(m_usms->GetCurSel()));
    const auto& meters = AppCore()->GetMeters();
    return meters.empty() ? nullptr : meters.front();
}

void CDlgEditPlot::FillTree()
{
    m_tree->Fill(ChosenVersion(), m_search->text(), true);
    UpdateButtons();
}

void CDlgEditPlot::UpdateButtons()
{
    Button(IDC_ADD)->setEnabled(m_tree->GetSelectedDefinition() != nullptr);
    const bool selected = !m_grid->GetSelectedRows().empty();
    for (int id : {IDC_TOP, IDC_UP, IDC_DOWN, IDC_END, IDC_REMOVE})
        Button(id)->setEnabled(selected);
}

void CDlgEditPlot::OnAdd()
{
    m_modified = true;
    const auto* def = static_cast<const Cusewert*>(m_tree->GetSelectedDefinition());
    if (!def)
        return;
    static constexpr int WHICH[] = {SELECTED_USM, ALL_USM, FIXED_USM};
    const int which = WHICH[std::clamp(m_plot->scope, 0, 2)];
    CUSM* meter = which == FIXED_USM ? ChosenUsm() : nullptr;
    // A definition of chosen meters needs a meter to add for.
    if (which == FIXED_USM && (!m_usms || m_usms->GetCurSel() < 0 || !meter))
        return;
    const CPlotEntry wanted(which, def, meter);
    for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row) {
        const CPlotEntry* curve = m_grid->Curve(row);
        if (curve->definition == def && curve->SameMeter(wanted))
            return;
    }
    auto curve = std::make_unique<CPlotEntry>(wanted);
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

bool CDlgEditPlot::LimitsEditable(int row) const
{
    return !(m_grid->GetItemState(row, CGridEditPlot::COL_MIN) & GVIS_READONLY);
}

void CDlgEditPlot::UpdateScaleCells()
{
    const int first = m_grid->GetFixedRowCount();
    const int rows = m_grid->GetRowCount();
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
    const std::vector<int> order = MoveRows(m_grid->GetRowCount() - first, selected, move);
    if (selected.empty() || std::is_sorted(order.begin(), order.end()))
        return;
    const bool keepFirstLimits = !m_autoscale->isChecked() && m_sameUnit;
    const QString savedMin = m_grid->GetItemText(first, CGridEditPlot::COL_MIN);
    const QString savedMax = m_grid->GetItemText(first, CGridEditPlot::COL_MAX);
    struct sRow
    {
        CPlotEntry* curve;
        QString minimum, maximum, lineType;
    };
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
    UpdateScaleCells();
    if (keepFirstLimits) {
        m_grid->SetItemText(first, CGridEditPlot::COL_MIN, savedMin);
        m_grid->SetItemText(first, CGridEditPlot::COL_MAX, savedMax);
    }
    m_grid->SelectRows(moved);
    m_grid->Refresh();
}

void CDlgEditPlot::OnDeleteCurves()
{
    m_modified = true;
    const QList<int> rows = m_grid->GetSelectedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const CPlotEntry* curve = m_grid->Curve(*it);
        m_grid->DeleteRow(*it);
        std::erase_if(m_curves, [curve](const auto& owned) { return owned.get() == curve; });
    }
    UpdateScaleCells();
    m_grid->Refresh();
}

void CDlgEditPlot::OnGridDblClk(int row, int column)
{
    if (column != CGridEditPlot::COL_COLOUR || row < m_grid->GetFixedRowCount() || row >= m_grid->GetRowCount())
        return;
    CPlotEntry* curve = m_grid->Curve(row);
    if (!curve || curve->which == ALL_USM)
        return;
    QColorDialog dialog(ToQColor(curve->colour), this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    curve->colour = ToColorRef(dialog.selectedColor());
    m_grid->SetItemFgColour(row, column, curve->colour);
    m_grid->SelectRows({row});
    m_modified = true;
}

void CDlgEditPlot::OnOK()
{
    const QString name = m_name->text();
    if (name != m_plot->title)
        m_modified = true;
    if (!m_modified) {
        reject();
        return;
    }
    const int first = m_grid->GetFixedRowCount();
    if (m_grid->GetRowCount() <= first) {
        m_result.reset();
        accept();
        return;
    }
    auto result = std::make_unique<sPlotList>();
    result->kind = m_plot->kind;
    result->scope = m_plot->scope;
    result->title = name;
    result->autoscale = m_autoscale->isChecked();
    for (int row = first; row < m_grid->GetRowCount(); ++row) {
        CPlotEntry curve = *m_grid->Curve(row);
        if (LimitsEditable(row)) {
            for (int column : {CGridEditPlot::COL_MIN, CGridEditPlot::COL_MAX}) {
                double& limit = column == CGridEditPlot::COL_MIN ? curve.minimum : curve.maximum;
                if (!ParseDouble(m_grid->GetItemText(row, column), limit)) {
                    m_grid->SetFocusCell(row, column);
                    return;
                }
            }
        }
        bool ok = false;
        const int lineType = m_grid->GetItemText(row, CGridEditPlot::COL_LINE_TYPE).trimmed().toInt(&ok);
        curve.lineType = ok && lineType >= 1 && lineType <= PLOT_LINE_TYPE_COUNT ? lineType : 1;
        result->curves.push_back(curve);
    }
    m_result = std::move(result);
    accept();
}

void CDlgEditPlot::reject()
{
    m_grid->DeleteNonFixedRows();
    m_curves.clear();
    CDlgBase::reject();
}

bool CDlgEditPlot::event(QEvent* e)
{
    // A meter chosen at the left shows its catalogue version's values.
    if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgEditPlot::FitLineTypeColumn()
{
    m_grid->SetColumnWidth(CGridEditPlot::COL_LINE_TYPE,
                           std::max(kLimitColumnWidth, m_grid->viewport()->width() -
                                                           m_grid->GetColumnWidth(CGridEditPlot::COL_USM) -
                                                           OTHER_COLUMNS_WIDTH));
}

void CDlgEditPlot::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    // The grid has its final width only now.
    FitLineTypeColumn();
    // Shown, the controls live in the dialog's content, which then hears the meter chooser.
    if (Content() != this)
        Content()->installEventFilter(this);
}

bool CDlgEditPlot::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Content() && CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::eventFilter(watched, e);
}
