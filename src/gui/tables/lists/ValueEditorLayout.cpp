/*
 * Builds the shared parts of the editor dialogs: the picker column, the row buttons and the
 * OK/Cancel row. The functions create widgets as children of the dialog, give them control ids and
 * return layouts that the caller must install. Later code finds the controls by those ids, as
 * SetRowButtonTips does. Only the move buttons are connected here; captions and the other clicks
 * are left to the caller.
 */
#include "gui/tables/lists/ValueEditorLayout.h"

#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int LABEL_STYLE = 13;

// One table row describes a move button for both MakeRowButtons and SetRowButtonTips, so a button
// added to the table gets its tooltip as well.
struct sMoveButton
{
    int id;
    int png;
    unsigned tip;
    ERowMove move;
};
// The order here is the order of the buttons from top to bottom.
constexpr sMoveButton MOVE_BUTTONS[] = {{sValueEditorIds::IDC_TOP, IDP_MOVE_TOP, IDS_MOVE_TO_TOP, ERowMove::Top},
                                        {sValueEditorIds::IDC_UP, IDP_MOVE_UP, IDS_MOVE_UP, ERowMove::Up},
                                        {sValueEditorIds::IDC_DOWN, IDP_MOVE_DOWN, IDS_MOVE_DOWN, ERowMove::Down},
                                        {sValueEditorIds::IDC_END, IDP_MOVE_END, IDS_MOVE_TO_END, ERowMove::End}};

} // namespace

// The label is created without text; its id is the handle for setting one later.
QLabel* ValueEditorLabel(QWidget* dialog, int id)
{
    auto* label = new QLabel(dialog);
    SetCtrlId(label, id);
    label->setFont(GetStyleFont(LABEL_STYLE));
    return label;
}

QVBoxLayout* MakeValuePickerColumn(QWidget* dialog, const sValuePicker& picker)
{
    SetCtrlId(picker.name, sValueEditorIds::IDC_NAME);
    SetCtrlId(picker.search, sValueEditorIds::IDC_SEARCH);
    SetCtrlId(picker.tree, sValueEditorIds::IDC_TREE);
    auto* left = new QVBoxLayout;
    left->addWidget(ValueEditorLabel(dialog, sValueEditorIds::IDC_NAME_LABEL));
    left->addWidget(picker.name);
    // A null usms selects the version form, so version must then be set. Both forms give their
    // controls different ids.
    if (picker.usms) {
        SetCtrlId(picker.usms, sValueEditorIds::IDC_USMS);
        picker.usms->SetDlgCtrlID(sValueEditorIds::IDC_USMS);
        left->addWidget(ValueEditorLabel(dialog, sValueEditorIds::IDC_USM_LABEL));
        // The meter list has stretch 1 and the value tree below 3, so they share the spare height
        // at about 1 to 3.
        left->addWidget(picker.usms, 1);
    } else {
        SetCtrlId(picker.version, sValueEditorIds::IDC_VERSION);
        auto* version = new QHBoxLayout;
        version->addWidget(ValueEditorLabel(dialog, sValueEditorIds::IDC_VERSION_LABEL));
        // The stretch gives the version box the width left beside its label.
        version->addWidget(picker.version, 1);
        left->addLayout(version);
    }
    left->addWidget(ValueEditorLabel(dialog, sValueEditorIds::IDC_VALUE_LABEL));
    left->addWidget(picker.search);
    left->addWidget(picker.tree, 3);
    return left;
}

QVBoxLayout* MakeRowButtons(QWidget* dialog, const std::function<void(ERowMove)>& onMove, CSparkButton** remove)
{
    auto* buttons = new QVBoxLayout;
    for (const sMoveButton& b : MOVE_BUTTONS) {
        auto* button = new CSparkButton(dialog);
        SetCtrlId(button, b.id);
        button->SetPng(b.png, true);
        buttons->addWidget(button);
        // The callback and the move are copied into the handler, so the caller's function object
        // may go away, but whatever it refers to must live as long as the dialog. With the dialog
        // as context, the connection ends when the dialog is destroyed.
        QObject::connect(button, &QPushButton::clicked, dialog, [onMove, move = b.move] { onMove(move); });
    }
    *remove = new CSparkButton(dialog);
    // The remove button is handed back through the pointer, which must not be null, and the caller
    // connects its click.
    SetCtrlId(*remove, sValueEditorIds::IDC_REMOVE);
    (*remove)->SetPng(IDP_DELETE, true);
    buttons->addWidget(*remove);
    // The stretch at the end takes the spare height and keeps the buttons together at the top.
    buttons->addStretch();
    return buttons;
}

// Looks the buttons up by id, so MakeRowButtons must have run and its buttons must belong to this
// dialog. It can be called again after a language change to replace the texts.
void SetRowButtonTips(QWidget* dialog, CToolTipViewer& tips)
{
    for (const sMoveButton& b : MOVE_BUTTONS)
        tips.SetToolWindow(FindCtrl(dialog, b.id), LoadLangString(b.tip));
    tips.SetToolWindow(FindCtrl(dialog, sValueEditorIds::IDC_REMOVE), LoadLangString(IDS_REMOVE_VALUE));
}

QHBoxLayout* MakeOkCancelRow(QWidget* dialog, CSparkButton** ok, CSparkButton** cancel)
{
    *ok = new CSparkButton(dialog);
    *cancel = new CSparkButton(dialog);
    SetCtrlId(*ok, IDOK);
    SetCtrlId(*cancel, IDCANCEL);
    (*ok)->setDefault(true);
    auto* row = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}
