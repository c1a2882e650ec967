#pragma once
// A test that does an act as its setup does it as a user at Expert: the pass is MayAct's, asked
// while an Expert's level stands in for the application's user; the user's own level is back
// when it returns.
#include "core/util/UserActs.h"

#include <stdexcept>

template<EAct A>
CActPass<A> ExpertPass()
{
    class CExpert : public CUserLevelSource
    {
    public:
        int UserLevelNow(QString*) override { return USER_LEVEL_EXPERT; }
    } expert;
    CUserLevelSource* const user = UserLevelSource();
    SetUserLevelSource(&expert);
    std::optional<CActPass<A>> pass = MayAct<A>();
    SetUserLevelSource(user);
    if (!pass)
        throw std::logic_error("MayAct refused an Expert");
    return std::move(*pass);
}
