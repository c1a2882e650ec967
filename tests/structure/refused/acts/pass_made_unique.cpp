// A pass kept in a unique_ptr from when a window opened.
// refused with: use of deleted function 'static void\* CActPass<A>::operator new\(std::size_t\) \[with EAct A = EAct::HistoryDelete
#include "core/app/AppCore.h"

#include <memory>

struct sWindow
{
    std::unique_ptr<CActPass<EAct::HistoryDelete>> kept =
        std::make_unique<CActPass<EAct::HistoryDelete>>(std::move(*MayAct<EAct::HistoryDelete>()));
    void Delete() { AppCore()->DeleteHistoryFile(std::move(*kept)); }
};
