#include "core/inspection/procedure/RecordingGaps.h"

#include "core/meter/values/UsmValueTable.h"

#include <algorithm>
#include <vector>

int SecondsWithoutData(const CUsmValueTable& log)
{
    std::vector<const sUsmValue*> read;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        const sUsmValue& value = log.Slot(slot);
        if (log.IsCyclicSlot(slot) && !value.computed)
            read.push_back(&value);
    }
    // A table without read values has nothing to judge.
    if (read.empty())
        return 0;
    int without = 0;
    for (int age = 0; age < log.GetSampleCount(); ++age) {
        const auto hasData = [age](const sUsmValue* value) { return HasValue(value->GetAt(age)); };
        if (std::none_of(read.begin(), read.end(), hasData))
            ++without;
    }
    return without;
}
