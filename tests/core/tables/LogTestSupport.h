#pragma once
// A meter of catalogue version 150 whose live store holds a made-up history, for the tests
// of recorded logs.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "core/platform/RuntimeLocale.h"
#include "support/MeterTestSupport.h"

#include <QDateTime>
#include <cstdint>
#include <functional>

// The sample of a slot at an age (0 = newest); NO_VALUE for a missing one.
using SampleOf = std::function<double(int slot, int age)>;

class LogTest : public MeterTest
{
protected:
    static constexpr int CATALOGUE_VERSION = 150;
    static constexpr int SLOT_AGA10SOURCE = 93;
    static constexpr int SLOT_AGA10VOS = 92;

    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0); // German: decimal comma, the compiled-in language
        m_meter.SetMatrixVersion(CATALOGUE_VERSION);
        Clock::SetFixed(QDateTime(QDate(2027, 3, 5), QTime(10, 0, 0)));
    }

    void TearDown() override
    {
        Clock::Release();
        MeterTest::TearDown();
    }

    // A store built for sampling, with the units a meter would report (the velocity unit for
    // every unit set by a selector).
    void PrepareStore()
    {
        CUsmValueStore& store = *m_meter.GetValueStore();
        store.Init(USM_HISTORY_DEPTH);
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            sUsmValue& value = store.Slot(slot);
            if (value.definition)
                value.unit = value.definition->GetUnitSelector(&m_meter) ? QStringLiteral("m/s")
                                                                         : value.definition->GetUnit(&m_meter, nullptr);
        }
    }

    // The store takes `samples` samples, one a second, the newest at the clock's time; each
    // slot with storage then holds sample(slot, age).
    void FillHistory(int samples, const SampleOf& sample)
    {
        PrepareStore();
        CUsmValueStore& store = *m_meter.GetValueStore();
        const std::int64_t newest = Clock::NowSecs();
        for (std::int64_t time = newest - samples + 1; time <= newest; ++time) {
            store.Sample(time);
            for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
                sUsmValue& value = store.Slot(slot);
                const double number = sample(slot, static_cast<int>(newest - time));
                if (value.history.empty())
                    continue;
                // A one-time value holds what its single read gave; the store leaves it.
                if (value.kind == SLOT_KIND_ONCE)
                    value.Push(number);
                else
                    value.history[static_cast<std::size_t>(value.newest)] = number;
            }
        }
    }

    // Values every definition formats and parses back exactly: whole numbers, and menu
    // indexes 0 to 2 for the three AGA 10 source menus.
    static double PlainSample(int slot, int age)
    {
        return slot >= SLOT_AGA10SOURCE && slot <= SLOT_AGA10SOURCE + 2 ? age % 3 : slot * 10.0 + age;
    }

    CUSM m_meter{"M1", 0, 0};
};
