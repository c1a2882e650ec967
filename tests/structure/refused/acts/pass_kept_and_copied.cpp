// A pass kept from when a window opened and copied for a second act later.
// refused with: use of deleted function 'CActPass<A>::CActPass\(const CActPass<A>&\) \[with EAct A = EAct::HistoryDelete\]'
#include "core/app/AppCore.h"

struct sWindow
{
    std::optional<CActPass<EAct::HistoryDelete>> kept = MayAct<EAct::HistoryDelete>();
    void Delete() { AppCore()->DeleteHistoryFile(*kept); }
};
