#pragma once
// The state of a simulated meter beyond its moving values: six or three paths, the serial
// number of its measuring unit, the low-flow phase of its flow and an alarm with the status
// bits and error codes a meter in trouble reports. Laid over the registers after the map
// has encoded its values; registers a client wrote stay as it left them.
#include "SimRegisterMap.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// Status-word bits (docs/catalogue.md, bitnames_*.xml).
constexpr std::uint16_t SIM_STATUS_MEASURING = 0x0001;
constexpr std::uint16_t SIM_STATUS_LOW_FLOW = 0x0004;
constexpr std::uint16_t SIM_STATUS_WARNING = 0x0400;
constexpr std::uint16_t SIM_STATUS_ERROR = 0x0800;
constexpr std::uint16_t SIM_STATUS_CAL_SWITCH_OPEN = 0x8000;
constexpr int SIM_ERROR_CODES = 208;
constexpr int SIM_FIRST_WARNING = 128;
constexpr std::uint32_t SIM_SERIAL_BASE = 12345678;

// The flow runs in cycles: normal flow, then down to a low-flow phase below the cut-off.
constexpr double SIM_FLOW_CYCLE_S = 600;
constexpr double SIM_LOW_FLOW_START_S = 480;
constexpr double SIM_LOW_FLOW_END_S = 540;
constexpr double SIM_FLOW_RAMP_S = 10;
constexpr double SIM_LOW_FLOW_FACTOR = 0.02;

enum class ESimLowFlow { Cycle, Always, Never };

struct sSimUnitState
{
    bool threePath = false;
    bool alarm = false;
    bool calSwitchOpen = false; // while closed, values under the calibration switch refuse writes
    std::uint32_t serial = SIM_SERIAL_BASE;
    std::set<int> errors; // codes switched on one by one
    std::uint16_t aga10Status = 0; // the bits of the meter's AGA 10 calculation
};

class CSimMeterState
{
public:
    explicit CSimMeterState(const CSimRegisterMap& map);

    sSimUnitState& Unit(int unit);
    ESimLowFlow lowFlow = ESimLowFlow::Cycle;

    // The factor of every flow value at t seconds since start.
    double FlowFactor(double t) const;
    bool IsLowFlow(double t) const;
    // The unit's active error codes: those switched on and, in alarm, the alarm's.
    std::vector<int> ActiveErrors(int unit) const;
    std::uint16_t StatusWord(int unit, double t) const;
    // Writes the unit's state over its registers.
    void Apply(int unit, double t, std::uint16_t* regs, const std::vector<bool>& written) const;

private:
    const sSimValue* Find(const char* name) const;
    void PutF32(const sSimValue* v, float x, std::uint16_t* regs, const std::vector<bool>& written) const;

    const CSimRegisterMap& m_map;
    std::map<int, sSimUnitState> m_units;
};
