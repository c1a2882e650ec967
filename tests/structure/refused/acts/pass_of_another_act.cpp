// The pass of an act an Operator may do (the raw header) handed to the history delete.
// refused with: cannot convert 'CActPass<EAct::RawHeader>' to 'CActPass<EAct::HistoryDelete>'|could not convert .*CActPass<EAct::RawHeader>.* to 'CActPass<EAct::HistoryDelete>'
#include "core/app/AppCore.h"

void DeleteHistory()
{
    if (std::optional<CActPass<EAct::RawHeader>> pass = MayAct<EAct::RawHeader>())
        AppCore()->DeleteHistoryFile(std::move(*pass));
}
