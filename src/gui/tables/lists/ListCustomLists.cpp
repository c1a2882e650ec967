/*
 * Decides which value lists the pane shows for a meter and runs the dialogs that create or change
 * one. AddOrEdit takes a new list through the kind question into a draft, then sends draft and
 * existing list alike through CDlgEditList. Storing happens inside the editor's store step, while
 * the editor is still open.
 */
#include "gui/tables/lists/ListCustomLists.h"

#include "core/meter/usm/Usm.h"
#include "gui/tables/lists/DlgAddCustomList.h"
#include "gui/tables/lists/DlgEditList.h"
#include "gui/ui/dialogs/ModalRunner.h"

CListCustomLists::CListCustomLists(QWidget* parent) : TDefinitionPane(parent) {}

bool CListCustomLists::IsListed(sValueList& list, CUSM* meter, bool keep)
{
    // The refill comes before IsShownForUsm so that the list is judged by this meter's units; keep
    // leaves its present values alone.
    if (!keep && list.scope == SCOPE_VARIABLE_UNITS)
        list.FillVariableUnits(meter);
    return meter && list.IsShownForUsm(meter, m_filter) && meter->IsPathTextValid(list.GetTitle());
}

void CListCustomLists::AddOrEdit(sValueList* list)
{
    // A list of variable units is refilled from the meter; there is nothing to edit in it.
    if (list && (list->scope == SCOPE_VARIABLE_UNITS || IsPredefinedList(list)))
        return;
    // Owns the draft of a new list and is declared before the editor, which reads the draft until
    // it is destroyed.
    std::unique_ptr<sValueList> added;
    if (!list) {
        CDlgAddCustomList dialog(parentWidget());
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        added = std::make_unique<sValueList>();
        // The index of the checked radio is used as the scope directly, so both numberings must
        // agree.
        added->scope = dialog.GetScope();
        added->kind = added->scope == SCOPE_CHOSEN ? LIST_SITE : LIST_USER;
        added->title = NewListTitle();
        if (added->scope == SCOPE_NEW_PARAMETERS)
            added->AddNewParameters(dialog.GetVersion1(), dialog.GetVersion2());
        list = added.get();
    }
    const bool chosenMeters = list->scope == SCOPE_CHOSEN;
    CDlgEditList editor(this, chosenMeters ? CDlgEditList::IDD_CHOSEN_METERS : CDlgEditList::IDD_VERSION,
                        chosenMeters, list);
    // Capturing by reference works because the step runs only during RunModal below. An emptied
    // list arrives at Store as a null result.
    editor.SetStoreStep([&] { return Store(list, added != nullptr, editor.TakeResult()); });
    RunModal(editor);
}
