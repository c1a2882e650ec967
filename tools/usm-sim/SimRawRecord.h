#pragma once
// One path's raw record as the simulated meter prepares it: the 440-byte signal-processing
// header and the 12-bit packed receive signals of both directions (6584 bytes, little-endian,
// the layout of docs/raw-data-files.md). Each signal holds the transmitter's crosstalk at
// its start, noise, and a burst of the 200 kHz carrier (8 samples a period) whose arrival
// depends on the path's length and the flow, differs between the directions and drifts
// with time.
#include <cstdint>
#include <vector>

constexpr int SIM_RAW_SAMPLES = 2048;
constexpr int SIM_RAW_HEADER_BYTES = 440;
constexpr int SIM_RAW_RECORD_BYTES = SIM_RAW_HEADER_BYTES + 2 * SIM_RAW_SAMPLES * 12 / 8;
constexpr int SIM_RAW_MAX_PATHS = 8;

// What the rest of the simulated meter tells the record.
struct sSimRawInputs
{
    bool threePath = false;   // the path layout of a three-path meter
    bool active = true;       // an inactive path reports a path error and receives no burst
    int type = 0;             // RawDataTypeSelect
    float agc[2] = {42, 42};  // dB, upstream and downstream
    float snr[2] = {38, 38};  // dB
    int date = 0;             // ddmmyy
    int time = 0;             // hhmmss
};

// The record of path 0..7 at t seconds since the simulator started.
std::vector<std::uint8_t> SimRawRecord(int path, double t, const sSimRawInputs& inputs);

// Packs samples (-2048..2047) four to six bytes, sample k in bits 12k..12k+11.
void SimPack12BitSamples(const std::vector<int>& samples, std::uint8_t* out);
