// A pass made of bytes, beside MayAct.
// refused with: no matching function for call to 'bit_cast<CActPass<EAct::HistoryDelete> >
#include "core/app/AppCore.h"

#include <bit>

void DeleteHistory()
{
    AppCore()->DeleteHistoryFile(std::bit_cast<CActPass<EAct::HistoryDelete>>('\0'));
}
