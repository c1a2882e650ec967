/*
 * Builds the shared frame of the editors and keeps the value tree in step with the chosen meter or
 * version and the search text. A derived constructor first calls MakeLayout with its rows widget
 * and then InitPicker, which fills controls it finds by id. From then on a change of meter,
 * version or search text runs FillTree, which ends in UpdateButtons. The buttons call the virtual
 * steps, and m_modified, set by the derived steps and by a changed name, decides whether OK has
 * anything to store.
 */
#include "gui/tables/lists/DlgValueEditor.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int LABEL_STYLE = 13;

struct sMoveButton
{
    int id;
    int png;
    unsigned tip;
    ERowMove move;
};
// Drives both the creation of the buttons and their tooltips, in display order. A further button
// also needs its id in UpdateButtons to be enabled and disabled with the others.
constexpr sMoveButton MOVE_BUTTONS[] = {{CDlgValueEditor::IDC_TOP, IDP_MOVE_TOP, IDS_MOVE_TO_TOP, ERowMove::Top},
                                        {CDlgValueEditor::IDC_UP, IDP_MOVE_UP, IDS_MOVE_UP, ERowMove::Up},
                                        {CDlgValueEditor::IDC_DOWN, IDP_MOVE_DOWN, IDS_MOVE_DOWN, ERowMove::Down},
                                        {CDlgValueEditor::IDC_END, IDP_MOVE_END, IDS_MOVE_TO_END, ERowMove::End}};

} // namespace

// Creates either the meter chooser or the version combo; the pointer left null tells the other
// methods which mode the editor is in. The layout can't be made here because the rows widget
// belongs to the derived class, which isn't constructed yet.
CDlgValueEditor::CDlgValueEditor(QWidget* parent, int templateId, bool withMeters, bool numericOnly)
    : CDlgBase(templateId, parent)
    , m_name(new CSparkColorEdit(this))
    , m_search(new CSparkColorEditWithPng(this))
    , m_tree(new CTreeValues(this))
    , m_numericOnly(numericOnly)
{
    if (withMeters)
        m_usms = new CSparkHoverList(this);
    else
        m_version = new CMatrixCombo(this);
}

// The label stays without text until InitPicker finds it by its id.
QLabel* CDlgValueEditor::MakeLabel(int id)
{
    auto* label = new QLabel(this);
    SetCtrlId(label, id);
    label->setFont(GetStyleFont(LABEL_STYLE));
    return label;
}

QLayout* CDlgValueEditor::MakePickerColumn()
{
    SetCtrlId(m_name, IDC_NAME);
    SetCtrlId(m_search, IDC_SEARCH);
    SetCtrlId(m_tree, IDC_TREE);
    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel(IDC_NAME_LABEL));
    left->addWidget(m_name);
    if (m_usms) {
        SetCtrlId(m_usms, IDC_USMS);
        m_usms->SetDlgCtrlID(IDC_USMS);
        left->addWidget(MakeLabel(IDC_USM_LABEL));
        // Stretch 1 here and 3 for the tree share the spare height one to three; with a version
        // combo the tree takes all of it.
        left->addWidget(m_usms, 1);
    } else {
        SetCtrlId(m_version, IDC_VERSION);
        auto* version = new QHBoxLayout;
        version->addWidget(MakeLabel(IDC_VERSION_LABEL));
        version->addWidget(m_version, 1);
        left->addLayout(version);
    }
    left->addWidget(MakeLabel(IDC_VALUE_LABEL));
    left->addWidget(m_search);
    left->addWidget(m_tree, 3);
    return left;
}

QLayout* CDlgValueEditor::MakeRowButtons()
{
    auto* buttons = new QVBoxLayout;
    for (const sMoveButton& b : MOVE_BUTTONS) {
        auto* button = new CSparkButton(this);
        SetCtrlId(button, b.id);
        button->SetPng(b.png, true);
        buttons->addWidget(button);
        // The move is captured by value, so each button keeps its own direction after the loop.
        connect(button, &QPushButton::clicked, this, [this, move = b.move] { MoveSelected(move); });
    }
    auto* remove = new CSparkButton(this);
    SetCtrlId(remove, IDC_REMOVE);
    remove->SetPng(IDP_DELETE, true);
    buttons->addWidget(remove);
    buttons->addStretch();
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    return buttons;
}

QLayout* CDlgValueEditor::MakeOkCancelRow()
{
    auto* ok = new CSparkButton(this);
    auto* cancel = new CSparkButton(this);
    SetCtrlId(ok, IDOK);
    SetCtrlId(cancel, IDCANCEL);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &CDlgValueEditor::reject);
    return row;
}

// Makes every control before connecting the signals at the end, because their handlers look up the
// row and add buttons by id. Needs to run once, before InitPicker.
void CDlgValueEditor::MakeLayout(int rowsLabelId, QWidget* rows, QLayout* below, int leftStretch, int rowsStretch)
{
    auto* add = new CSparkButton(this);
    SetCtrlId(add, IDC_ADD);
    auto* table = new QHBoxLayout;
    table->addWidget(rows, 1);
    table->addLayout(MakeRowButtons());
    auto* right = new QVBoxLayout;
    right->addWidget(MakeLabel(rowsLabelId));
    right->addLayout(table, 1);
    if (below)
        right->addLayout(below);

    // The stretch factors divide the spare width between picker and rows, while the add button
    // with factor 0 keeps its own width between them.
    auto* columns = new QHBoxLayout;
    columns->addLayout(MakePickerColumn(), leftStretch);
    columns->addWidget(add, 0, Qt::AlignVCenter);
    columns->addLayout(right, rowsStretch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(MakeOkCancelRow());

    connect(add, &QPushButton::clicked, this, [this] { AddSelectedValue(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelectedValue(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgValueEditor::UpdateButtons);
    // Each change of the search text refills the tree at once.
    connect(m_search, &QLineEdit::textChanged, this, &CDlgValueEditor::FillTree);
    if (m_version)
        connect(m_version, &QComboBox::currentIndexChanged, this, &CDlgValueEditor::FillTree);
}

CSparkButton* CDlgValueEditor::Button(int id) const
{
    // The cast is unchecked, so id has to be that of a button made by MakeLayout. FindCtrl is
    // given a non-const dialog, hence the const_cast.
    return static_cast<CSparkButton*>(FindCtrl(const_cast<CDlgValueEditor*>(this), id));
}

void CDlgValueEditor::InitPicker(unsigned captionId, const QString& title, const QString& scope, const QString& name,
                                 unsigned nameLabelId, int rowsLabelId, unsigned rowsLabelTextId)
{
    m_tree->setFrameShape(QFrame::NoFrame);
    setWindowTitle(Sprintf(u"%s - %s (%s)", LoadLangString(captionId), title, scope));
    m_name->SetText(name);
    // The meters go in, and the first is selected, before FillTree, which takes the catalogue
    // version from that selection. The meter pointer is stored as item data for ChosenUsm to cast
    // back.
    if (m_usms) {
        for (CUSM* meter : AppCore()->GetMeters())
            m_usms->SetItemData(m_usms->InsertItem(m_usms->GetItemCount(), meter->GetName()), meter);
        m_usms->SetCurSel(0, true);
    }
    FillTree();
    m_search->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    m_search->SetCueText(LoadLangString(IDS_SEARCH_VALUE));
    CSparkButton* add = Button(IDC_ADD);
    add->SetPng(IDP_ADD_RIGHT, false);
    add->setText(LoadLangString(IDS_EDIT_LIST_ADD));
    for (const sMoveButton& b : MOVE_BUTTONS)
        ToolTips().SetToolWindow(Button(b.id), LoadLangString(b.tip));
    ToolTips().SetToolWindow(Button(IDC_REMOVE), LoadLangString(IDS_REMOVE_VALUE));
    const std::pair<int, unsigned> labels[] = {{IDC_NAME_LABEL, nameLabelId},
                                               {IDC_USM_LABEL, IDS_EDIT_LIST_CHOOSE_USM},
                                               {IDC_VALUE_LABEL, IDS_EDIT_LIST_CHOOSE_VALUE},
                                               {rowsLabelId, rowsLabelTextId},
                                               {IDC_VERSION_LABEL, IDS_EDIT_LIST_VERSION}};
    for (const auto& [id, text] : labels) {
        // One of the meter and version labels doesn't exist, depending on the mode; qobject_cast
        // then yields null and the text is skipped.
        if (auto* label = qobject_cast<QLabel*>(FindCtrl(this, id)))
            label->setText(LoadLangString(text));
    }
    Button(IDOK)->setText(LoadLangString(IDS_EDIT_LIST_SAVE));
    Button(IDCANCEL)->setText(LoadLangString(IDS_LISTS_CANCEL));
    UpdateButtons();
}

bool CDlgValueEditor::TakeModifiedName(const QString& title)
{
    // The name is compared only on OK, so IsModified() doesn't reflect a new name before that.
    // Once set, the flag stays: after a failed save, typing the old name again still counts as a
    // change.
    if (m_name->text() != title)
        m_modified = true;
    return m_modified;
}

void CDlgValueEditor::AcceptStored()
{
    // Without a store step the dialog simply closes; with one, a false return leaves it open for
    // another try.
    if (!m_store || m_store())
        accept();
}

// Falls back to the first meter when there is no chooser or nothing is selected in it, and gives
// null only if that list of meters is empty or the chosen item holds none.
CUSM* CDlgValueEditor::ChosenUsm() const
{
    if (m_usms && m_usms->GetCurSel() >= 0)
        return static_cast<CUSM*>(m_usms->GetItemData(m_usms->GetCurSel()));
    const auto& meters = AppCore()->GetMeters();
    return meters.empty() ? nullptr : meters.front();
}

// The version combo decides if there is one; otherwise the chosen meter's own version does. Null
// when there is no meter.
const CUSMWerte* CDlgValueEditor::ChosenVersion() const
{
    if (m_version)
        return m_version->GetSelectedVersion();
    const CUSM* meter = ChosenUsm();
    return meter ? meter->GetUsmWerte() : nullptr;
}

void CDlgValueEditor::FillTree()
{
    m_tree->Fill(ChosenVersion(), m_search->text(), m_numericOnly);
    // Refilling can change or drop the tree's selection, so the add button is checked again.
    UpdateButtons();
}

// Adding depends on the tree's selection and the row buttons on the rows' selection. The move
// buttons stay enabled even when the selected row is already at the top or the end.
void CDlgValueEditor::UpdateButtons()
{
    Button(IDC_ADD)->setEnabled(m_tree->GetSelectedDefinition() != nullptr);
    const bool selected = HasSelectedRows();
    for (int id : {IDC_TOP, IDC_UP, IDC_DOWN, IDC_END, IDC_REMOVE})
        Button(id)->setEnabled(selected);
}

// Handles the meter chooser's message when it arrives at the dialog itself; eventFilter does the
// same for the content widget.
bool CDlgValueEditor::event(QEvent* e)
{
    // A meter chosen at the left shows its catalogue version's values.
    if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgValueEditor::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    // Shown, the controls live in the dialog's content, which then hears the meter chooser.
    if (Content() != this)
        Content()->installEventFilter(this);
}

bool CDlgValueEditor::eventFilter(QObject* watched, QEvent* e)
{
    // Other events, and those of other watched objects, go on to the base class.
    if (watched == Content() && CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::eventFilter(watched, e);
}
