/*
 * Edits a report layout as a list of text lines and builds the $(...) macros they consist of. The
 * list widget itself is the document: loading fills it, and saving and testing read it back
 * through GetLines, so edits in place and moved lines are included. Some buttons append a finished
 * line; others add a macro to the text field, which OnAppendText later turns into a line. Macros
 * for values take their name from the tree, which follows the chosen version. Controls are found
 * by id, so CreateControls has to run before anything else.
 */
#include "gui/config/templates/DlgEditProt.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/config/curvecorr/CurveCorrection.h"
#include "core/config/templates/TemplateFile.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/SaveFile.h"
#include "core/util/UserActs.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/TemplatesTextIds.h"
#include "gui/config/ParProt.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/grid/CatalogueTreeSource.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Layout in pixels.
constexpr QSize DIALOG_SIZE(920, 650);
constexpr int MARGIN = 10;
constexpr int ROW = 24;
constexpr int ICON = 30;
constexpr int LIST_WIDTH = 390;
constexpr int RIGHT_X = 450;
constexpr int FIELD_WIDTH = 70;
constexpr int FIELD_STEP = 80;
constexpr int LABEL_GAP = 4; // between two headings of the attribute fields
// Comes to 570, so the four fields stand at 570, 650, 730 and 810.
constexpr int FIELDS_X = RIGHT_X + 120;
constexpr int BUTTON_HEIGHT = 28;
constexpr int TREE_WIDTH = 230;
// Comes to 716. The tree ends at 680, and the 36 pixels between hold the 16-pixel marks, which
// start at 698.
constexpr int MACRO_BUTTONS_X = RIGHT_X + TREE_WIDTH + 2 * MARGIN + 16;
constexpr int MACRO_BUTTON_WIDTH = 195;

// The interpreter's defaults, shown beside the attribute fields.
const QString DEFAULT_X = QStringLiteral("3.");
const QString DEFAULT_HEIGHT = QStringLiteral("0.4");
const QString DEFAULT_TEXT_HEIGHT = QStringLiteral("0.3");

QString Filter()
{
    return FileFilter({IDS_FILTER_REPORT_LAYOUTS});
}

CSparkButton* IconButton(QWidget* parent, int id, int png)
{
    auto* button = WithCtrlId(new CSparkButton(parent), id);
    button->SetPng(png, true);
    return button;
}

} // namespace

CDlgEditProt::CDlgEditProt(QWidget* parent) : CDlgBase(IDD, parent)
{
    // The order matters: OnInitDialog sets texts and fills lists in controls that must exist by
    // then.
    CreateControls();
    setFixedSize(DIALOG_SIZE);
    OnInitDialog();
}

// Gives null when the id belongs to no line edit. Callers use the result unchecked, so they may
// pass just the ids of edits made in CreateControls. The const_cast lets const methods such as
// FormatAttributes search the dialog.
QLineEdit* CDlgEditProt::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(FindCtrl(const_cast<CDlgEditProt*>(this), id));
}

// Places everything by fixed pixels, with x and y as running positions: a block is placed at y,
// then y moves on by its height and a gap. Inserting a control therefore shifts all that follows
// it in that column. The signals are connected at the end, when the controls their handlers use
// exist.
void CDlgEditProt::CreateControls()
{
    WithCtrlId(new QLabel(this), IDC_CONTENT_LABEL)->setGeometry(MARGIN, MARGIN, LIST_WIDTH, ROW);
    m_list = WithCtrlId(new CListCtrlDragOrder(this), IDC_LAYOUT);
    m_list->setColumnCount(1);
    m_list->header()->hide();
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Comes to 650 - 20 - 28 = 602. The list ends there, and the buttons below run from 612 to
    // 640, one margin above the window's edge.
    const int listBottom = DIALOG_SIZE.height() - 2 * MARGIN - BUTTON_HEIGHT;
    // The list is 350 wide and ends at 360; the column of move icons beside it starts at 365.
    m_list->setGeometry(MARGIN, MARGIN + ROW, LIST_WIDTH - ICON - MARGIN, listBottom - MARGIN - ROW);
    int y = MARGIN + ROW;
    const std::pair<int, int> moves[] = {{IDC_UP, IDP_MOVE_UP}, {IDC_DOWN, IDP_MOVE_DOWN}, {IDC_TOP, IDP_MOVE_TOP},
                                         {IDC_END, IDP_MOVE_END}, {IDC_DELETE, IDP_DELETE}};
    for (const auto& [id, png] : moves) {
        IconButton(this, id, png)->move(LIST_WIDTH - ICON + MARGIN / 2, y);
        y += ICON + 6;
    }
    int x = MARGIN;
    for (int id : {IDC_LOAD, IDC_SAVE, IDC_TEST}) {
        WithCtrlId(new CSparkButton(this), id)->setGeometry(x, listBottom + MARGIN, 110, BUTTON_HEIGHT);
        x += 110 + MARGIN;
    }

    // The attribute fields with the interpreter's defaults below them.
    const int labels[] = {IDC_X_LABEL, IDC_Y_LABEL, IDC_HEIGHT_LABEL, IDC_TEXT_HEIGHT_LABEL};
    const int fields[] = {IDC_X, IDC_Y, IDC_HEIGHT, IDC_TEXT_HEIGHT};
    const int defaults[] = {IDC_X_DEFAULT, IDC_Y_DEFAULT, IDC_HEIGHT_DEFAULT, IDC_TEXT_HEIGHT_DEFAULT};
    for (int i = 0; i < 4; ++i) {
        const int fx = FIELDS_X + i * FIELD_STEP;
        // A heading may run over the gap to the next one; the last one to the window's margin.
        const int labelWidth = i < 3 ? FIELD_STEP - LABEL_GAP : DIALOG_SIZE.width() - MARGIN - fx;
        WithCtrlId(new QLabel(this), labels[i])->setGeometry(fx, MARGIN, labelWidth, ROW);
        WithCtrlId(new CSparkColorEdit(this), fields[i])->setGeometry(fx, MARGIN + ROW, FIELD_WIDTH, ROW);
        auto* fixed = WithCtrlId(new CSparkColorEdit(this), defaults[i]);
        fixed->setReadOnly(true);
        // Read-only as well as disabled: these fields just display the defaults and are never read
        // back by FormatAttributes.
        fixed->setEnabled(false);
        fixed->setGeometry(fx, MARGIN + 2 * ROW + 4, FIELD_WIDTH, ROW);
    }
    // Starts at 570 + 320 = 890, behind the last field, and its 30 pixels reach exactly to the
    // window's edge at 920.
    WithCtrlId(new QLabel(this), IDC_CM_LABEL)->setGeometry(FIELDS_X + 4 * FIELD_STEP, MARGIN + ROW, 30, ROW);
    WithCtrlId(new QLabel(this), IDC_DEFAULT_LABEL)->setGeometry(RIGHT_X, MARGIN + 2 * ROW + 4, 115, ROW);
    Edit(IDC_X_DEFAULT)->setText(DEFAULT_X);
    Edit(IDC_HEIGHT_DEFAULT)->setText(DEFAULT_HEIGHT);
    Edit(IDC_TEXT_HEIGHT_DEFAULT)->setText(DEFAULT_TEXT_HEIGHT);

    // Comes to 102; the row of defaults above ends at 86.
    y = MARGIN + 3 * ROW + 20;
    x = RIGHT_X;
    for (int id : {IDC_PAGE_BREAK, IDC_KK_START, IDC_KK_DO, IDC_KK_PICTURE}) {
        WithCtrlId(new CSparkButton(this), id)->setGeometry(x, y, 110, BUTTON_HEIGHT);
        x += 110 + 4;
    }
    y += BUTTON_HEIGHT + MARGIN;
    const int groupWidth = DIALOG_SIZE.width() - RIGHT_X - MARGIN;
    // Leaves room for two icon buttons with 6 pixels each: 460 - 20 - 72 = 368. The text field
    // further down has one button less and is 36 wider, so both add buttons stand at 870.
    const int editWidth = groupWidth - 2 * MARGIN - 2 * (ICON + 6);
    WithCtrlId(new QGroupBox(this), IDC_JPG_GROUP)->setGeometry(RIGHT_X, y, groupWidth, 62);
    WithCtrlId(new CSparkColorEdit(this), IDC_JPG_PATH)->setGeometry(RIGHT_X + MARGIN, y + 26, editWidth, ROW + 4);
    WithCtrlId(new CSparkButton(QStringLiteral("..."), this), IDC_JPG_BROWSE)
        ->setGeometry(RIGHT_X + MARGIN + editWidth + 6, y + 25, ICON, ICON);
    IconButton(this, IDC_JPG_ADD, IDP_ADD)->move(RIGHT_X + MARGIN + editWidth + 12 + ICON, y + 25);
    y += 62 + 6;
    WithCtrlId(new QGroupBox(this), IDC_TEXT_GROUP)->setGeometry(RIGHT_X, y, groupWidth, 62);
    WithCtrlId(new CSparkColorEdit(this), IDC_TEXT)->setGeometry(RIGHT_X + MARGIN, y + 26, editWidth + ICON + 6, ROW + 4);
    IconButton(this, IDC_TEXT_ADD, IDP_ADD)->move(RIGHT_X + MARGIN + editWidth + 12 + ICON, y + 25);
    y += 62 + 2;
    // Pictures: the arrow from the macro buttons up to the text, and the marks of the buttons
    // that add to it.
    auto* arrow = WithCtrlId(new CSparkStatic(this), IDC_PICTURE_3);
    arrow->SetPng(IDP_MOVE_UP, true);
    arrow->move(MACRO_BUTTONS_X + MACRO_BUTTON_WIDTH / 2 - 15, y);
    y += ICON + 4;

    WithCtrlId(new QLabel(this), IDC_VERSION_LABEL)->setGeometry(RIGHT_X, y, 110, ROW);
    m_version = WithCtrlId(new CMatrixCombo(this), IDC_VERSION);
    m_version->setGeometry(RIGHT_X + 115, y, TREE_WIDTH - 115, ROW);
    y += ROW + 6;
    m_tree = WithCtrlId(new QTreeWidget(this), IDC_TREE);
    m_tree->header()->hide();
    m_tree->setGeometry(RIGHT_X, y, TREE_WIDTH, DIALOG_SIZE.height() - MARGIN - y);
    // Kept because y runs on through the macro buttons, while the marks placed afterwards are
    // measured from the top of the tree.
    const int treeTop = y;
    const int macroIds[] = {IDC_ADD_COORDINATE, IDC_ADD_NAME, IDC_ADD_VALUE, IDC_ADD_UNIT, IDC_ADD_PAGE, IDC_ADD_DATE};
    for (int id : macroIds) {
        WithCtrlId(new CSparkButton(this), id)->setGeometry(MACRO_BUTTONS_X, y, MACRO_BUTTON_WIDTH, BUTTON_HEIGHT - 4);
        y += BUTTON_HEIGHT - 2;
    }
    y += 6;
    WithCtrlId(new CSparkButton(this), IDC_ASK)->setGeometry(MACRO_BUTTONS_X, y, 85, BUTTON_HEIGHT - 4);
    WithCtrlId(new CSparkColorEdit(this), IDC_ASK_PROMPT)->setGeometry(MACRO_BUTTONS_X + 90, y, MACRO_BUTTON_WIDTH - 90, BUTTON_HEIGHT - 4);
    y += BUTTON_HEIGHT + 2;
    WithCtrlId(new CSparkButton(this), IDC_KK_TEXT)->setGeometry(MACRO_BUTTONS_X, y, 85, BUTTON_HEIGHT - 4);
    m_curveItems = WithCtrlId(new CSparkColorCombo(this), IDC_KK_ITEM);
    m_curveItems->setGeometry(MACRO_BUTTONS_X + 90, y, MACRO_BUTTON_WIDTH - 90, BUTTON_HEIGHT - 4);
    y += BUTTON_HEIGHT + 8;
    for (int id : {IDC_STANDARD_LINE, IDC_COLUMN_HEADING}) {
        WithCtrlId(new CSparkButton(this), id)->setGeometry(MACRO_BUTTONS_X, y, MACRO_BUTTON_WIDTH, BUTTON_HEIGHT - 4);
        y += BUTTON_HEIGHT - 2;
    }
    // The second mark has to meet the row of IDC_ASK: six macro buttons at a step of 26, then a
    // gap of 6, put both at treeTop + 162. A change in the number of macro buttons must be
    // repeated here.
    for (auto [id, at] : {std::pair{IDC_PICTURE_1, treeTop}, std::pair{IDC_PICTURE_2, treeTop + 6 * (BUTTON_HEIGHT - 2) + 6}}) {
        auto* mark = WithCtrlId(new CSparkStatic(this), id);
        mark->SetPng(IDP_ADD_RIGHT, false);
        mark->setGeometry(MACRO_BUTTONS_X - 18, at + 4, 16, 16);
    }

    // The id must belong to a button, since for anything else the cast gives null and nothing is
    // connected. With the dialog as context, the connections end with it.
    const auto onClick = [this](int id, auto handler) {
        connect(qobject_cast<QAbstractButton*>(FindCtrl(this, id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(IDC_UP, [this] { MoveUp(); });
    onClick(IDC_DOWN, [this] { MoveDown(); });
    onClick(IDC_TOP, [this] { MoveToTop(); });
    onClick(IDC_END, [this] { MoveToEnd(); });
    onClick(IDC_DELETE, [this] { DeleteSelected(); });
    onClick(IDC_LOAD, [this] { OnLoad(); });
    onClick(IDC_SAVE, [this] { OnSave(); });
    onClick(IDC_TEST, [this] { OnTest(); });
    onClick(IDC_PAGE_BREAK, [this] { AppendLine(QStringLiteral("$(FF)")); });
    onClick(IDC_KK_START, [this] { AppendLine(QStringLiteral("$(KK_STARTTAB)")); });
    onClick(IDC_KK_DO, [this] { AppendLine(QStringLiteral("$(KK_DOTAB)")); });
    onClick(IDC_KK_PICTURE, [this] { OnAppendCurvePicture(); });
    onClick(IDC_JPG_BROWSE, [this] { OnBrowsePicture(); });
    onClick(IDC_JPG_ADD, [this] { OnAppendPicture(); });
    onClick(IDC_TEXT_ADD, [this] { OnAppendText(); });
    // The letters K, N, W and E become the first part of the macro, as in $(K:name); they are part
    // of the file's syntax and not texts to translate.
    onClick(IDC_ADD_COORDINATE, [this] { OnValueMacro(QStringLiteral("K")); });
    onClick(IDC_ADD_NAME, [this] { OnValueMacro(QStringLiteral("N")); });
    onClick(IDC_ADD_VALUE, [this] { OnValueMacro(QStringLiteral("W")); });
    onClick(IDC_ADD_UNIT, [this] { OnValueMacro(QStringLiteral("E")); });
    onClick(IDC_ADD_PAGE, [this] { AppendToText(QStringLiteral("$(S)")); });
    onClick(IDC_ADD_DATE, [this] { AppendToText(QStringLiteral("$(D)")); });
    onClick(IDC_ASK, [this] { OnAskField(); });
    onClick(IDC_KK_TEXT, [this] { OnCurveItem(); });
    onClick(IDC_STANDARD_LINE, [this] { OnAppendStandardLine(); });
    onClick(IDC_COLUMN_HEADING, [this] { OnAppendColumnHeading(); });
    connect(m_version, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDlgEditProt::OnVersionChanged);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgEditProt::OnValueSelected);
    // Enter belongs to the dialog: no button takes it as the default.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Runs from the constructor, after the controls are made. Texts come first, then the curve items,
// and last the tree.
bool CDlgEditProt::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    LoadTexts();
    QStringList items;
    CParProt::ListCurveReportItems(items);
    m_curveItems->clear();
    m_curveItems->addItems(items);
    m_curveItems->setMaxVisibleItems(std::min(static_cast<int>(items.size()), KK_ITEM_DROP_ROWS));
    if (!items.isEmpty())
        m_curveItems->setCurrentIndex(0);
    // Called directly, because the tree must be filled even when no index change of the version
    // box reports itself.
    OnVersionChanged();
    return true;
}

// Goes through a table of ids and text ids. An entry whose control is neither a label nor a button
// is passed over without notice, which is why the group boxes and the default of the y field, a
// translated word instead of a number, are set separately below.
void CDlgEditProt::LoadTexts()
{
    SetCaption();
    const std::pair<int, unsigned> texts[] = {
        {IDC_CONTENT_LABEL, IDS_EDITPROT_CONTENT},   {IDC_LOAD, IDS_EDITPROT_LOAD},
        {IDC_SAVE, IDS_EDITPROT_SAVE},                {IDC_TEST, IDS_EDITPROT_TEST},
        {IDC_PAGE_BREAK, IDS_EDITPROT_PAGE_BREAK},   {IDC_KK_START, IDS_EDITPROT_KK_START},
        {IDC_KK_DO, IDS_EDITPROT_KK_DO},              {IDC_KK_PICTURE, IDS_EDITPROT_KK_PICTURE},
        {IDC_VERSION_LABEL, IDS_EDIT_LIST_VERSION},  {IDC_ADD_COORDINATE, IDS_EDITPROT_ADD_COORDINATE},
        {IDC_ADD_NAME, IDS_EDITPROT_ADD_NAME},        {IDC_ADD_VALUE, IDS_EDITPROT_ADD_VALUE},
        {IDC_ADD_UNIT, IDS_EDITPROT_ADD_UNIT},        {IDC_ADD_PAGE, IDS_EDITPROT_ADD_PAGE},
        {IDC_ADD_DATE, IDS_EDITPROT_ADD_DATE},        {IDC_ASK, IDS_EDITPROT_ASK_FIELD},
        {IDC_KK_TEXT, IDS_EDITPROT_KK_TEXT},          {IDC_STANDARD_LINE, IDS_EDITPROT_STANDARD_LINE},
        {IDC_COLUMN_HEADING, IDS_EDITPROT_COLUMN_HEADING}, {IDC_X_LABEL, IDS_EDITPROT_X},
        {IDC_Y_LABEL, IDS_EDITPROT_Y},                {IDC_HEIGHT_LABEL, IDS_EDITPROT_HEIGHT},
        {IDC_TEXT_HEIGHT_LABEL, IDS_EDITPROT_TEXT_HEIGHT}, {IDC_CM_LABEL, IDS_EDITPROT_CM},
        {IDC_DEFAULT_LABEL, IDS_TIP_DEFAULT},
    };
    for (const auto& [id, text] : texts) {
        QWidget* control = FindCtrl(this, id);
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(LoadLangString(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(LoadLangString(text));
    }
    qobject_cast<QGroupBox*>(FindCtrl(this, IDC_JPG_GROUP))->setTitle(LoadLangString(IDS_EDITPROT_JPG_PICTURE));
    qobject_cast<QGroupBox*>(FindCtrl(this, IDC_TEXT_GROUP))->setTitle(LoadLangString(IDS_TIP_TEXT));
    Edit(IDC_Y_DEFAULT)->setText(LoadLangString(IDS_EDITPROT_CURRENT));
}

// Depends on m_path, so it is called again after a load or save has changed the path.
void CDlgEditProt::SetCaption()
{
    const QString title = LoadLangString(IDS_EDITPROT_TITLE);
    setWindowTitle(m_path.isEmpty() ? title : title + QStringLiteral(": ") + m_path);
}

QStringList CDlgEditProt::GetLines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        lines.append(m_list->topLevelItem(i)->text(0));
    return lines;
}

// Replaces the whole content; the old items are deleted by clear.
void CDlgEditProt::SetLines(const QStringList& lines)
{
    m_list->clear();
    for (const QString& line : lines)
        AppendLine(line);
}

QString CDlgEditProt::FormatAttributes(bool withTextHeight) const
{
    const std::pair<int, QStringView> attributes[] = {
        {IDC_X, u":x=%g"}, {IDC_Y, u":y=%g"}, {IDC_HEIGHT, u":h=%g"}, {IDC_TEXT_HEIGHT, u":t=%g"}};
    QString text;
    for (const auto& [id, format] : attributes) {
        // Pictures have no text height, so their callers leave it out even when the field is
        // filled.
        if (id == IDC_TEXT_HEIGHT && !withTextHeight)
            continue;
        QString field = Edit(id)->text();
        // Has to come before parsing, so that the decimal separator the user typed is adapted
        // first.
        FixDecimalSeparator(field);
        double value = 0;
        if (ParseDouble(field, value))
            text += Sprintf(format, value);
    }
    return text;
}

// Adds at the end of the list, wherever the selection is, and scrolls there. Loading and all
// buttons that create a line come through here, so each line gets the same flags.
void CDlgEditProt::AppendLine(const QString& line)
{
    auto* item = new QTreeWidgetItem(m_list, {line});
    // Tree items are not editable by default; without this flag the list's double-click and edit
    // key would do nothing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->scrollToItem(item);
    m_list->viewport()->update();
}

// Puts the macro behind the whole text, not at the cursor, and returns the focus to the field, so
// that typing can go on after the button was clicked.
void CDlgEditProt::AppendToText(const QString& macro)
{
    QLineEdit* edit = Edit(IDC_TEXT);
    edit->setText(edit->text() + macro);
    edit->end(false);
    edit->setFocus();
}

// Turns the collected text into a line: "Flow $(W:Q)" with 3 in the x field gives "$(TEXT:x=3)Flow
// $(W:Q)". An empty text adds no line.
void CDlgEditProt::OnAppendText()
{
    QLineEdit* edit = Edit(IDC_TEXT);
    if (edit->text().isEmpty())
        return;
    AppendLine(QStringLiteral("$(TEXT") + FormatAttributes(true) + u')' + edit->text());
    // The text stays but is selected, so it can be used again or replaced by typing.
    edit->selectAll();
    edit->setFocus();
}

void CDlgEditProt::OnAppendPicture()
{
    const QString path = Edit(IDC_JPG_PATH)->text();
    if (!path.isEmpty())
        AppendLine(QStringLiteral("$(JPG") + FormatAttributes(false) + u')' + path);
}

void CDlgEditProt::OnAppendCurvePicture()
{
    AppendLine(QStringLiteral("$(KK_IMG") + FormatAttributes(false) + u')');
}

// The name of the selected value, or empty for no selection or a group heading. The two kinds of
// item are told apart by the data that OnVersionChanged attaches to values alone; its content does
// not matter here.
QString CDlgEditProt::SelectedMacro() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item && item->data(0, Qt::UserRole).isValid() ? item->text(0) : QString();
}

// Adds $(kind:macro) to the text field, so several macros and plain words can share one line.
// Without a selected value nothing happens.
void CDlgEditProt::OnValueMacro(const QString& kind)
{
    const QString macro = SelectedMacro();
    if (!macro.isEmpty())
        AppendToText(QStringLiteral("$(") + kind + u':' + macro + u')');
}

// Appends a complete line for the selected value and moves the selection on, so that repeated
// clicks enter one value after another.
void CDlgEditProt::OnAppendStandardLine()
{
    const QString macro = SelectedMacro();
    if (macro.isEmpty())
        return;
    AppendLine(QStringLiteral("$(TEXT") + FormatAttributes(true) + QStringLiteral(")$(Z:") + macro + u')');
    // On to the next value: below the same group, else the first of the next group with values.
    QTreeWidgetItem* current = m_tree->currentItem();
    // Never null here: a non-empty SelectedMacro means a value, and values are created below a
    // group.
    QTreeWidgetItem* group = current->parent();
    const int index = group->indexOfChild(current);
    if (index + 1 < group->childCount()) {
        m_tree->setCurrentItem(group->child(index + 1));
        return;
    }
    // Groups without children are passed over. After the very last value the selection stays where
    // it is.
    for (int g = m_tree->indexOfTopLevelItem(group) + 1; g < m_tree->topLevelItemCount(); ++g) {
        if (m_tree->topLevelItem(g)->childCount() > 0) {
            m_tree->setCurrentItem(m_tree->topLevelItem(g)->child(0));
            return;
        }
    }
}

void CDlgEditProt::OnAppendColumnHeading()
{
    const QString macro = SelectedMacro();
    if (!macro.isEmpty())
        AppendLine(QStringLiteral("$(TEXT") + FormatAttributes(true) + QStringLiteral(")$(U:") + macro + u')');
}

// An empty prompt moves the focus to its field instead of adding a macro without a question.
void CDlgEditProt::OnAskField()
{
    QLineEdit* prompt = Edit(IDC_ASK_PROMPT);
    if (prompt->text().isEmpty()) {
        prompt->setFocus();
        return;
    }
    AppendToText(QStringLiteral("$(A:") + prompt->text() + u')');
}

void CDlgEditProt::OnCurveItem()
{
    const QString item = m_curveItems->currentText();
    if (!item.isEmpty())
        AppendToText(QStringLiteral("$(KK:") + item + u')');
}

// Rebuilds the tree for the chosen version. The earlier selection is lost with the old items, so
// the buttons that need a value are updated at the end.
void CDlgEditProt::OnVersionChanged()
{
    m_tree->clear();
    const CCatalogueTreeSource source(m_version->GetSelectedVersion());
    QTreeWidgetItem* group = nullptr;
    QString letters;
    for (int i = 0; i < source.Count(); ++i) {
        const sValueTreeEntry entry = source.Entry(i);
        // A new group starts whenever the prefix differs from the entry before, so entries of one
        // group must follow each other: prefixes A, A, B, A would give three groups. The first
        // entry of a group supplies its heading.
        if (!group || entry.coordPrefix != letters) {
            group = new QTreeWidgetItem(m_tree, {entry.menuText});
            letters = entry.coordPrefix;
        }
        auto* item = new QTreeWidgetItem(group, {entry.macro});
        item->setData(0, Qt::UserRole, QVariant::fromValue(const_cast<void*>(entry.definition)));
    }
    OnValueSelected();
}

// Enables the buttons that insert a value's name exactly when SelectedMacro has one; page, date,
// prompt and curve buttons stay usable without it.
void CDlgEditProt::OnValueSelected()
{
    const bool value = !SelectedMacro().isEmpty();
    for (int id : {IDC_ADD_COORDINATE, IDC_ADD_NAME, IDC_ADD_VALUE, IDC_ADD_UNIT, IDC_STANDARD_LINE, IDC_COLUMN_HEADING})
        FindCtrl(this, id)->setEnabled(value);
}

// Moves the selected lines by one place or to the edge, also when they are not adjacent. If the
// line at the edge is itself selected, nothing moves at all, so a block that has arrived keeps its
// shape.
void CDlgEditProt::MoveSelected(bool towardsEnd, bool allTheWay)
{
    const int count = m_list->topLevelItemCount();
    const int edge = towardsEnd ? count - 1 : 0;
    if (count == 0 || m_list->topLevelItem(edge)->isSelected())
        return;
    // Scanned from the edge the lines move towards, so that they keep their order.
    int target = edge;
    for (int step = 0; step < count; ++step) {
        const int row = towardsEnd ? count - 1 - step : step;
        if (!m_list->topLevelItem(row)->isSelected())
            continue;
        if (allTheWay) {
            // The second argument counts insertion places with the line still in its old row,
            // hence target + 1 downwards. With five lines and rows 1 and 3 selected, moving to the
            // end puts row 3 at place 5 and then row 1 at place 4, which gives the order 0, 2, 4,
            // 1, 3.
            m_list->MoveRow(row, towardsEnd ? target + 1 : target);
            // The next selected line goes just inside the one placed before it.
            target += towardsEnd ? -1 : 1;
        } else {
            // Downwards it is row + 2, since row + 1 is the place directly behind the line itself
            // and would leave it where it is.
            m_list->MoveRow(row, towardsEnd ? row + 2 : row - 1);
        }
    }
}

void CDlgEditProt::MoveUp() { MoveSelected(false, false); }
void CDlgEditProt::MoveDown() { MoveSelected(true, false); }
void CDlgEditProt::MoveToTop() { MoveSelected(false, true); }
void CDlgEditProt::MoveToEnd() { MoveSelected(true, true); }

// Deleting an item takes it out of the tree. selectedItems returns a list of its own, so it does
// not change while the items are destroyed.
void CDlgEditProt::DeleteSelected()
{
    qDeleteAll(m_list->selectedItems());
}

// Lets the user choose a layout and replaces the list with its lines. Cancelling the dialog leaves
// list and path as they were.
void CDlgEditProt::OnLoad()
{
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QStringLiteral("rpr"), QString(), OFN_FILEMUSTEXIST, Filter(), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    const QString folder = AppCore()->GetFileDialogFolder({});
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    m_list->clear();
    m_path = dialog.GetPathName();
    AppCore()->RememberFileDialogFolder(m_path, {});
    QStringList lines;
    if (sReadRefusal refusal; !ReadTemplateLines(m_path, lines, &refusal)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s",
                          ReadRefusalMessage(m_path, refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), m_path)));
        return;
    }
    SetLines(lines);
    SetCaption();
}

// Asks for a file name, then for the permissions, and writes the list. An empty list is not saved.
// Each refusal returns before m_path changes, so the editor stays with its previous file.
void CDlgEditProt::OnSave()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, false, QStringLiteral("rpr"), m_path, OFN_OVERWRITEPROMPT, Filter(), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    const QString folder = AppCore()->GetFileDialogFolder({});
    // With a path already known the dialog starts from that file; the remembered folder serves a
    // layout that has no file yet.
    if (m_path.isEmpty() && !folder.isEmpty())
        dialog.setDirectory(folder);
    // The file dialog leaves the other windows open: the level is asked once it closed.
    if (RunModal(dialog) != QDialog::Accepted || !MayWriteNamedFile(dialog.GetPathName(), this))
        return;
    std::optional<CActPass<EAct::ReportEditor>> pass = MayActOrTell<EAct::ReportEditor>(this);
    if (!pass)
        return;
    m_path = dialog.GetPathName();
    AppCore()->RememberFileDialogFolder(m_path, {});
    // The pass can only be moved, which ties one permission to one write; it must not be used
    // after this call.
    SaveTemplate(std::move(*pass), m_path);
    SetCaption();
}

// Writes the present lines to the path and tells the user about a failure itself, so callers need
// no message of their own. The pass is handed on to the function that writes.
bool CDlgEditProt::SaveTemplate(CActPass<EAct::ReportEditor> pass, const QString& path)
{
    QString error;
    if (SaveTemplateFile(std::move(pass), path, GetLines(), &error))
        return true;
    TellSaveFailed(path, error);
    return false;
}

void CDlgEditProt::TellSaveFailed(const QString& path, const QString& error)
{
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
}

// Fills in the path and adds no line yet; that takes the add button or Enter in the path field, so
// the attributes can still be set.
void CDlgEditProt::OnBrowsePicture()
{
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QStringLiteral("jpg"), QString(), OFN_FILEMUSTEXIST,
                                       FileFilter({IDS_FILTER_JPG}), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    const QString folder = AppCore()->GetFileDialogFolder({});
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    AppCore()->RememberFileDialogFolder(dialog.GetPathName(), {});
    Edit(IDC_JPG_PATH)->setText(dialog.GetPathName());
}

// Prints the present lines, saved or not, to a PDF with the values of the first meter. Without
// lines or without a meter there is nothing to run.
void CDlgEditProt::OnTest()
{
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    if (m_list->topLevelItemCount() == 0 || meters.empty())
        return;
    QString layout, error;
    if (!SaveTemporaryTemplate(GetLines(), &layout, &error)) {
        // The message needs a path to name, so a failure that left no layout path ends silently.
        if (!layout.isEmpty())
            TellSaveFailed(layout, error);
        return;
    }
    const QString pdf = MakeTempFileName(QStringLiteral("pdf"));
    CParProt prot;
    prot.SetMeter(meters.front());
    // The layout runs from a temporary file, so the path of the edited layout is passed along as
    // the base for pictures. It is empty as long as no file was loaded or saved.
    prot.imageBase = m_path;
    if (!pdf.isEmpty())
        prot.RunTemplate(layout, pdf, this, true);
    // The PDF stays for its viewer.
    QFile::remove(layout);
}

// Enter carries out the add action of the field that has the focus and does not close the dialog,
// as the base class is not called. With the focus elsewhere it does nothing.
void CDlgEditProt::OnOK()
{
    const QWidget* focus = focusWidget();
    if (focus == FindCtrl(this, IDC_JPG_PATH))
        OnAppendPicture();
    else if (focus == FindCtrl(this, IDC_TEXT))
        OnAppendText();
    else if (focus == FindCtrl(this, IDC_ASK_PROMPT))
        OnAskField();
}

// A line edit passes Return on to its parent, so it arrives here from the three fields. It is
// consumed in every case, which keeps the base class from acting on it; other keys go on as usual.
void CDlgEditProt::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    CDlgBase::keyPressEvent(e);
}
