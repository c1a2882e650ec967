#pragma once
// The register map a simulated meter serves: its values (address, registers, encoding and
// how they move), holes that answer "illegal address", and the files of function 20
// (patterned test files, or the meter's logbooks).
// A loader fills it; the slave encodes the values into its registers once a second.
#include <QString>
#include <cstdint>
#include <vector>

enum class ESimType { U16, I16, U32, F32, F64, Text };
enum class ESimModel { Const, Wave, Counter, Clock };

struct sSimValue
{
    int address = 0;
    int count = 1;
    ESimType type = ESimType::U16;
    QString name;
    ESimModel model = ESimModel::Const;
    double base = 0;      // constant value, mean of a wave or start of a counter
    double amplitude = 0; // wave amplitude
    double period = 60;   // wave period in s; counter: increase per s
    QString text;         // ESimType::Text
    bool readOnly = false;
    bool calibration = false; // under the calibration switch (protection E or Z)
    bool followsFlow = false; // scaled by the flow's factor (the low-flow phase)
};

struct sSimHole
{
    int first = 0;
    int last = 0;
};

struct sSimFile
{
    int number = 0;
    int length = 0; // registers
};

class CSimRegisterMap
{
public:
    std::vector<sSimValue> values;
    std::vector<sSimHole> holes;
    std::vector<sSimFile> files;
    bool logbooks = false; // files 1, 2, 3 and 11 to 16 hold the meter's logbooks (SimLogbooks.h)
    bool meterState = false; // the meter's state (SimMeterState.h) lies over the values
    bool rawSignals = false; // file 0 holds the raw-signal record of the path chosen by RawDataSelect (SimRawSignals.h)

    bool InHole(int first, int count) const;
    // Whether any value already covers a register of first..first+count-1.
    bool Covers(int first, int count) const;
    bool IsReadOnly(int first, int count) const;
    bool IsCalibrationProtected(int first, int count) const;
    const sSimFile* File(int number) const;
    // Encodes every value at time t (seconds since start) into regs (65536 registers),
    // the flow values times flowFactor, leaving the values that were written by a client
    // as they are.
    void Encode(double t, std::uint16_t* regs, const std::vector<bool>& written, double flowFactor = 1.0) const;
    // Marks the values that move with the flow (volume flow, velocities, Reynolds number).
    void MarkFlowValues();
};

// Reads a map file: one entry a line, '#' comments. Returns false with a message naming
// the line on the first bad line.
bool LoadSimRegisterMap(const QString& path, CSimRegisterMap& map, QString* error);
