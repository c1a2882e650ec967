// A pass made by a MayAct of the program's own for one act, which asks no level.
// refused with: private within this context|is private
#include "core/app/AppCore.h"

template<>
std::optional<CActPass<EAct::HistoryDelete>> MayAct<EAct::HistoryDelete>(QString*, unsigned)
{
    return CActPass<EAct::HistoryDelete>();
}

void DeleteHistory()
{
    if (auto pass = MayAct<EAct::HistoryDelete>())
        AppCore()->DeleteHistoryFile(std::move(*pass));
}
