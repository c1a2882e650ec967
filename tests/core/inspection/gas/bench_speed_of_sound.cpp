// How long one speed-of-sound calculation takes: for a gas the calculator has not seen
// (every mixture parameter computed anew), for the gas of the previous call (only the
// density search and the sums), as the gas-input page recalculates once a second, and for
// a new gas of all 21 components. Each case runs 21 times; the median is the figure.
// Run build/bench_speed_of_sound; target: well under 10 µs for a fresh gas.
#include "core/inspection/AgaPresets.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/util/textids/InspectionTextIds.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int REPETITIONS = 21;

sAga10Input Input(const sGasComposition& gas)
{
    sAga10Input input;
    input.composition = &gas;
    input.pressure = 40.0;
    input.ambientPressure = 1.013;
    input.pressureUnit = 2;
    input.temperature = 10.0;
    return input;
}

// Shows that a fresh gas really was fresh: mixture updates per calculation.
void Report(benchmark::State& state, const CAga8Detail& calculator)
{
    state.counters["mixture_updates"] =
        benchmark::Counter(calculator.MixtureUpdates(), benchmark::Counter::kAvgIterations);
}

// Calculates with a methane content that differs in every call, so the cache never hits.
void RunFresh(benchmark::State& state, sGasComposition& gas)
{
    const double methane = gas[GAS_C1];
    sAga10Input input = Input(gas);
    CAga8Detail calculator;
    double shift = 0;
    for (auto _ : state) {
        shift = shift > 1.0 ? 0.0 : shift + 1e-3; // beyond single-precision rounding
        gas[GAS_C1] = methane + shift;
        CalcAga10SpeedOfSound(calculator, input);
        benchmark::DoNotOptimize(input.speedOfSound);
    }
    Report(state, calculator);
}

void BM_FreshComposition(benchmark::State& state)
{
    sGasComposition gas = BuiltInPresetComposition(IDS_PRESET_AMARILLO);
    RunFresh(state, gas);
}
BENCHMARK(BM_FreshComposition)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly();

void BM_RepeatedComposition(benchmark::State& state)
{
    const sGasComposition gas = BuiltInPresetComposition(IDS_PRESET_AMARILLO);
    sAga10Input input = Input(gas);
    CAga8Detail calculator;
    for (auto _ : state) {
        CalcAga10SpeedOfSound(calculator, input);
        benchmark::DoNotOptimize(input.speedOfSound);
    }
    Report(state, calculator);
}
BENCHMARK(BM_RepeatedComposition)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly();

// All 21 components present: the largest mixture update.
void BM_FreshFullComposition(benchmark::State& state)
{
    sGasComposition gas;
    for (int i = 0; i < GAS_COMPONENTS; ++i)
        gas[i] = sGasComposition::IsUsed(i) ? 0.1 : 0.0;
    gas[GAS_C1] = 90.0;
    RunFresh(state, gas);
}
BENCHMARK(BM_FreshFullComposition)->Unit(benchmark::kMicrosecond)->Repetitions(REPETITIONS)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
