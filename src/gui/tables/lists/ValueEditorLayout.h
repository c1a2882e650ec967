#pragma once
// What the value-list and plot editors share: their control ids, labels, the value picker
// on the left (name, meters or catalogue version, search, value tree), the row-move buttons
// and the OK/Cancel row.
#include "core/tables/lists/RowOrder.h"

#include <functional>

class CMatrixCombo;
class CSparkButton;
class CSparkHoverList;
class CToolTipViewer;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

struct sValueEditorIds
{
    static constexpr int IDC_NAME = 1033, IDC_NAME_LABEL = 1037, IDC_USM_LABEL = 1042, IDC_VALUE_LABEL = 1044;
    static constexpr int IDC_VERSION_LABEL = 1339, IDC_SEARCH = 1404, IDC_VERSION = 1405;
    static constexpr int IDC_USMS = 1041, IDC_TREE = 1078;
    static constexpr int IDC_ADD = 1002, IDC_TOP = 1113, IDC_UP = 1411, IDC_DOWN = 1412, IDC_END = 1111, IDC_REMOVE = 1006;
};

// The picker's controls; exactly one of usms (chosen meters) and version is set.
struct sValuePicker
{
    QWidget* name;
    CSparkHoverList* usms;
    CMatrixCombo* version;
    QWidget* search;
    QWidget* tree;
};

QLabel* ValueEditorLabel(QWidget* dialog, int id);
QVBoxLayout* MakeValuePickerColumn(QWidget* dialog, const sValuePicker& picker);
// Top, up, down, end and remove, one below the other; each move button calls onMove.
QVBoxLayout* MakeRowButtons(QWidget* dialog, const std::function<void(ERowMove)>& onMove, CSparkButton** remove);
// The move buttons' and the remove button's tooltips, in the current language.
void SetRowButtonTips(QWidget* dialog, CToolTipViewer& tips);
QHBoxLayout* MakeOkCancelRow(QWidget* dialog, CSparkButton** ok, CSparkButton** cancel);
