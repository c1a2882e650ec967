// A pass made by a maker of the program's own, written with the name and the ask of the pass's own.
// refused with: redefinition of|private within this context
#include "core/app/AppCore.h"

std::optional<CActPass<EAct::HistoryDelete>> PassIfAllowed(CActPass<EAct::HistoryDelete>::sAsk, QString*, unsigned)
{
    return CActPass<EAct::HistoryDelete>();
}

void DeleteHistory()
{
    if (auto pass = MayAct<EAct::HistoryDelete>())
        AppCore()->DeleteHistoryFile(std::move(*pass));
}
