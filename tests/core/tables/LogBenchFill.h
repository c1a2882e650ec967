#pragma once
// A log for benchmarks: `samples` seconds up to now, every slot with storage holding the
// sample of its index (oldest first), one sample in 50 missing.
#include "core/platform/Clock.h"
#include "core/tables/log/LogData.h"

#include <functional>

inline void FillBenchLog(CLogData& log, int samples, const std::function<double(int slot, int index)>& sample)
{
    log.InitSamples(samples);
    log.SetNewestTime(Clock::NowSecs());
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        sUsmValue& value = log.Slot(slot);
        for (int i = 0; i < value.depth; ++i)
            value.Push(i % 50 == 7 ? NO_VALUE : sample(slot, i));
        if (value.inUse && value.kind == SLOT_KIND_CYCLIC)
            value.ComputeMean();
    }
}
