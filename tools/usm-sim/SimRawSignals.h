#pragma once
// The raw-signal records of the simulated meter, served in file 0 of function code 20 when
// the map says "rawsignals". A client writes a path number (1 to 8) to the value
// RawDataSelect; the unit then prepares that path's record (SimRawRecord.h) and, after
// SIM_RAW_PREPARE_MS, sets the value back to 0 and serves the record until the next
// selection. The record takes the unit's path mask (PfadFreigabe), raw-data type
// (RawDataTypeSelect) and the paths' AGC and SNR values where the map has them.
#include "SimRawRecord.h"
#include "SimRegisterMap.h"

#include <QElapsedTimer>
#include <cstdint>
#include <map>
#include <vector>

constexpr int SIM_RAW_FILE = 0;
constexpr int SIM_RAW_PREPARE_MS = 500;

class CSimRawSignals
{
public:
    explicit CSimRawSignals(const CSimRegisterMap& map);

    // Looks at the unit's selection before each request it serves: a new path number
    // starts a preparation, a finished one becomes the record and the value reads 0.
    void Update(int unit, std::uint16_t* regs);
    bool Serves(int file) const { return file == SIM_RAW_FILE && m_select >= 0; }
    // Registers of the unit's record (record number and length in registers); false when
    // they lie outside it. Before the first selection the record is all zero.
    bool Read(int unit, int record, int length, std::vector<std::uint16_t>& out) const;

private:
    struct sUnitState
    {
        int selected = 0;           // the path number being prepared, 0 when none
        std::int64_t since = 0;     // when it was selected, ms on m_clock
        std::vector<std::uint8_t> record = std::vector<std::uint8_t>(SIM_RAW_RECORD_BYTES, 0);
    };

    sSimRawInputs Inputs(int path, const std::uint16_t* regs) const;

    int m_select = -1;  // address of RawDataSelect, -1 when the map has none
    int m_type = -1;
    int m_mask = -1;
    int m_maskRegisters = 0;
    int m_agc[2][SIM_RAW_MAX_PATHS];
    int m_snr[2][SIM_RAW_MAX_PATHS];
    std::map<int, sUnitState> m_units;
    QElapsedTimer m_clock;
};
