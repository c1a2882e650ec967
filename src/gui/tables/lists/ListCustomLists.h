#pragma once
// The value-list pane of the custom-lists screen: every value list that has a value for the
// frame's meter, as the definitions pane shows them. Its context menu and the screen's
// buttons add, edit and delete user and site lists.
#include "core/tables/lists/ValueListStore.h"
#include "gui/tables/lists/DefinitionPane.h"
#include "gui/tables/lists/ValueListHoverList.h"

struct sValueListPaneTraits
{
    using List = sValueList;
    static constexpr unsigned REPLACED = WM_APP_VALUE_LIST_REPLACED;
    static constexpr unsigned CHANGED = WM_APP_VALUE_LISTS_CHANGED;
    static constexpr int CHOSEN_SCOPE = SCOPE_CHOSEN;
    static constexpr const char* SELECTED = SELECTED_LIST;
    static constexpr unsigned NEW_TITLE = IDS_USER_LIST_TITLE;
    static constexpr unsigned DELETE_QUESTION = IDS_DELETE_LIST_QUESTION;

    static const ValueListArray& All() { return GetValueLists(); }
    static bool Replace(sValueList* old, std::unique_ptr<sValueList> replacement)
    {
        return ReplaceValueList(old, std::move(replacement));
    }
    static sValueList* FindRemembered() { return FindRememberedValueList(false); }
    static QString Acquire()
    {
        AcquireValueLists();
        return {};
    }
    static void Release() { ReleaseValueLists(); }
};

class CListCustomLists : public TDefinitionPane<sValueListPaneTraits>
{
    Q_OBJECT
public:
    explicit CListCustomLists(QWidget* parent = nullptr);

    // Without a list: asks for the kind of a new list and edits it; with one: edits it.
    void AddOrEditList(sValueList* list) { AddOrEdit(list); }
    void AddOrEdit(sValueList* list) override;
    // Asks, then deletes the selected row's list.
    void DeleteSelectedList() { DeleteSelected(); }
    void OnListReplaced(const sValueList* old, sValueList* replacement) { OnReplaced(old, replacement); }

    // The smallest "Benutzerdefinierte Liste %d" that no list is titled.
    static QString NewListTitle() { return NewTitle(); }

protected:
    bool IsListed(sValueList& list, CUSM* meter, bool keep) override;
};

// The pane-width state of every list pane: the most icons of a list and the widest title.
inline void ComputeValueListWidths() { CListCustomLists::ComputeWidths(); }
// The pane's width: scroll bar, icons, widest title and a margin.
inline int GetValueListPaneWidth() { return CListCustomLists::PaneWidth(); }
