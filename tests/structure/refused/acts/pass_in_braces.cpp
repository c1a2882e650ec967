// A pass made in braces, beside MayAct.
// refused with: CActPass<A>::CActPass\(\) \[with EAct A = EAct::HistoryDelete\]' is private within this context
#include "core/app/AppCore.h"

void DeleteHistory()
{
    AppCore()->DeleteHistoryFile({});
}
