#pragma once
// The step of a Modbus worker at which another thread's change of the link matters most: the
// worker has taken the settings it opens the link with and has not opened it yet. A test
// makes the change happen there on purpose.
#include "core/util/TestHook.h"

using LinkOpenHook = CTestHook<>::Hook;
// For tests: installs the hook that every worker calls at that step, none by default;
// returns the one installed before.
LinkOpenHook SetLinkOpenHook(LinkOpenHook hook);
// Called by a worker once it has taken its link's settings, before it opens the link.
void AtLinkOpen();
