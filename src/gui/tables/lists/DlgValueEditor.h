#pragma once
// What the value-list and plot editors share: the value picker at the left (name, the
// meters or a catalogue version, search, value tree), the add button, the edited rows at
// the right with the row buttons beside them, the OK/Cancel row, their texts, and the
// tree that follows the meter chosen at the left. An editor adds the rows themselves and
// what adding, moving, removing and OK do to them.
#include "core/tables/lists/RowOrder.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <functional>

class CMatrixCombo;
class CSparkButton;
class CSparkColorEdit;
class CSparkColorEditWithPng;
class CSparkHoverList;
class CTreeValues;
class CUSM;
class CUSMWerte;
class QLabel;
class QLayout;

class CDlgValueEditor : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDC_NAME = 1033, IDC_NAME_LABEL = 1037, IDC_USM_LABEL = 1042, IDC_VALUE_LABEL = 1044;
    static constexpr int IDC_VERSION_LABEL = 1339, IDC_SEARCH = 1404, IDC_VERSION = 1405;
    static constexpr int IDC_USMS = 1041, IDC_TREE = 1078;
    static constexpr int IDC_ADD = 1002, IDC_TOP = 1113, IDC_UP = 1411, IDC_DOWN = 1412, IDC_END = 1111, IDC_REMOVE = 1006;
    static constexpr int kUsmColumnWidth = 150;

    // The steps the buttons, the tree and OK run.
    virtual void AddSelectedValue() = 0;
    virtual void MoveSelected(ERowMove move) = 0;
    virtual void RemoveSelected() = 0;
    virtual void OnOK() = 0;
    bool IsModified() const { return m_modified; }
    // What OK hands the editor's result to before the editor closes; false (a save that
    // failed, already shown) keeps the editor open with what it shows.
    void SetStoreStep(std::function<bool()> store) { m_store = std::move(store); }

    CSparkColorEdit* NameEdit() const { return m_name; }
    CSparkColorEditWithPng* SearchEdit() const { return m_search; }
    CTreeValues* Tree() const { return m_tree; }
    CSparkHoverList* UsmChooser() const { return m_usms; }
    CMatrixCombo* VersionChooser() const { return m_version; }
    CSparkButton* Button(int id) const;

protected:
    // withMeters: the meter chooser at the left, else a catalogue-version chooser; the tree
    // lists numeric values only when numericOnly.
    CDlgValueEditor(QWidget* parent, int templateId, bool withMeters, bool numericOnly);

    // The whole layout around the editor's rows: rowsLabelId labels them, below (may be
    // null) goes under them; the picker and the rows share the width leftStretch to
    // rowsStretch.
    void MakeLayout(int rowsLabelId, QWidget* rows, QLayout* below, int leftStretch, int rowsStretch);
    // A label in the editors' label style.
    QLabel* MakeLabel(int id);
    // The caption "%s - %s (%s)", the name, the meters, the tree and every shared text.
    void InitPicker(unsigned captionId, const QString& title, const QString& scope, const QString& name,
                    unsigned nameLabelId, int rowsLabelId, unsigned rowsLabelTextId);
    // False when nothing changed (OK then ends as Cancel); a new name is a change.
    bool TakeModifiedName(const QString& title);
    // OK's end once the result is made: closes when the store step took it.
    void AcceptStored();

    const CUSMWerte* ChosenVersion() const;
    CUSM* ChosenUsm() const;
    void FillTree();
    void UpdateButtons();
    virtual bool HasSelectedRows() const = 0;

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    bool m_modified = false;
    CSparkColorEdit* m_name;
    CSparkColorEditWithPng* m_search;
    CSparkHoverList* m_usms = nullptr;
    CMatrixCombo* m_version = nullptr;
    CTreeValues* m_tree;

private:
    QLayout* MakePickerColumn();
    QLayout* MakeRowButtons();
    QLayout* MakeOkCancelRow();

    bool m_numericOnly;
    std::function<bool()> m_store;
};
