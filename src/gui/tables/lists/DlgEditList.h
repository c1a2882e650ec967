#pragma once
// Edits a value list's name and values: the catalogue as a tree with a search field, the
// chosen value added for the list's meter key (the meter picked at the left for a list of
// chosen meters), and the list's values ordered and removed. OK hands back a new list built
// from the edited entries, or none when the list was emptied; the edited list stays as it is.
#include "core/tables/lists/RowOrder.h"
#include "gui/tables/lists/ValueEditorLayout.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <memory>
#include <vector>

class CListEntry;
class CListFinal;
class CMatrixCombo;
class CSparkButton;
class CSparkColorEdit;
class CSparkColorEditWithPng;
class CSparkHoverList;
class CTreeValues;
class CUSM;
struct sValueList;

class CDlgEditList : public CDlgBase, public sValueEditorIds
{
    Q_OBJECT
public:
    // 758 with the meter chooser (lists of chosen meters), 759 with a catalogue-version chooser.
    static constexpr int IDD_CHOSEN_METERS = 758, IDD_VERSION = 759;
    static constexpr int IDC_LIST_LABEL = 1038, IDC_RESULT = 1031;
    static constexpr int kUsmColumnWidth = 150;

    CDlgEditList(QWidget* parent, int templateId, bool chosenMeters, const sValueList* list);
    ~CDlgEditList() override;

    bool OnInitDialog() override;
    void OnOK();
    void reject() override;

    // After OK: the new list, or null when the list was emptied (the caller deletes it).
    std::unique_ptr<sValueList> TakeResult() { return std::move(m_result); }

    // The steps the buttons and the tree run.
    void AddSelectedValue();
    void MoveSelected(ERowMove move);
    void RemoveSelected();
    bool IsModified() const { return m_modified; }

    CSparkColorEdit* NameEdit() const { return m_name; }
    CSparkColorEditWithPng* SearchEdit() const { return m_search; }
    CTreeValues* Tree() const { return m_tree; }
    CListFinal* ResultList() const { return m_resultList; }
    CSparkHoverList* UsmChooser() const { return m_usms; }
    CMatrixCombo* VersionChooser() const { return m_version; }
    CSparkButton* Button(int id) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MakeLayout();
    void FillTree();
    void UpdateButtons();
    CUSM* ChosenUsm() const;
    void Rebuild(const std::vector<int>& order, const std::vector<int>& selected);

    const sValueList* m_list;
    bool m_chosenMeters;
    bool m_modified = false;
    CSparkColorEdit* m_name;
    CSparkColorEditWithPng* m_search;
    CSparkHoverList* m_usms = nullptr;
    CMatrixCombo* m_version = nullptr;
    CTreeValues* m_tree;
    CListFinal* m_resultList;
    std::vector<std::unique_ptr<CListEntry>> m_entries; // the rows' entries
    std::unique_ptr<sValueList> m_result;
};
