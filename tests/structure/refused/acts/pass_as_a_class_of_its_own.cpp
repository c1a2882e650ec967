// An act's pass kept under a class of its own, which no check of the pass types would know.
// refused with: cannot derive from 'final' base 'CActPass<EAct::HistoryDelete>' in derived type 'sKept'
#include "core/util/UserActs.h"

struct sKept : CActPass<EAct::HistoryDelete>
{
    sKept(CActPass<EAct::HistoryDelete>&& pass) : CActPass(std::move(pass)) {}
};
