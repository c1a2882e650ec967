// A pass put on the heap when a window opened, to be used at a later click.
// refused with: use of deleted function 'static void\* CActPass<A>::operator new\(std::size_t\) \[with EAct A = EAct::HistoryDelete
#include "core/app/AppCore.h"

struct sWindow
{
    CActPass<EAct::HistoryDelete>* kept = new CActPass<EAct::HistoryDelete>(std::move(*MayAct<EAct::HistoryDelete>()));
    void Delete() { AppCore()->DeleteHistoryFile(std::move(*kept)); }
};
