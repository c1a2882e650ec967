#pragma once
// Edits a value list's name and values: the catalogue as a tree with a search field, the
// chosen value added for the list's meter key (the meter picked at the left for a list of
// chosen meters), and the list's values ordered and removed. OK hands back a new list built
// from the edited entries, or none when the list was emptied; the edited list stays as it is.
#include "gui/tables/lists/DlgValueEditor.h"

#include <memory>
#include <vector>

class CListEntry;
class CListFinal;
struct sValueList;

class CDlgEditList : public CDlgValueEditor
{
    Q_OBJECT
public:
    // 758 with the meter chooser (lists of chosen meters), 759 with a catalogue-version chooser.
    static constexpr int IDD_CHOSEN_METERS = 758, IDD_VERSION = 759;
    static constexpr int IDC_LIST_LABEL = 1038, IDC_RESULT = 1031;

    CDlgEditList(QWidget* parent, int templateId, bool chosenMeters, const sValueList* list);
    ~CDlgEditList() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void reject() override;

    // After OK: the new list, or null when the list was emptied (the caller deletes it).
    std::unique_ptr<sValueList> TakeResult() { return std::move(m_result); }

    void AddSelectedValue() override;
    void MoveSelected(ERowMove move) override;
    void RemoveSelected() override;

    CListFinal* ResultList() const { return m_resultList; }

protected:
    bool HasSelectedRows() const override;

private:
    void Rebuild(const std::vector<int>& order, const std::vector<int>& selected);

    const sValueList* m_list;
    CListFinal* m_resultList;
    std::vector<std::unique_ptr<CListEntry>> m_entries; // the rows' entries
    std::unique_ptr<sValueList> m_result;
};
