#pragma once
// The simulated meter's logbooks and archives as function code 20 serves them: the
// parameter log (file 1), the event log (file 2) and the substitute-value table (file 3)
// at every unit, and the period, day and month archives (files 11 to 16) at unit 2, whose
// delete command is a write of register 40000 there. The contents are fixed (they start
// on 2026-03-02, unless the command "logtime" moves them) and touch every case a reader of
// them has to tell apart.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int SIM_ARCHIVE_UNIT = 2;
constexpr int SIM_ARCHIVE_DELETE_REGISTER = 40000;
constexpr int SIM_ARCHIVES = 3;               // 1 period, 2 day, 3 month

class CSimLogbooks
{
public:
    CSimLogbooks();

    bool Serves(int unit, int file) const;
    // The registers of one sub-request (record number and length in registers); false when
    // the file holds no such record (exception 2). version chooses the layout of file 3.
    bool Read(int unit, int file, int record, int length, int version, std::vector<std::uint16_t>& out) const;

    bool IsDeleteCommand(int unit, int address) const
    {
        return unit == SIM_ARCHIVE_UNIT && address == SIM_ARCHIVE_DELETE_REGISTER;
    }
    // Empties archive 1 to 3; false for any other number.
    bool Delete(int archive);
    // Makes the logbooks and archives anew, every time moved so that the newest lies at
    // newest (the meter's wall clock, unsigned as its clock register counts it).
    void SetNewestTime(std::uint32_t newest);
    int RecordCount(int archive) const;

private:
    struct sArchive
    {
        int first = 0;                            // number of the oldest record
        std::vector<std::vector<std::uint16_t>> records;
    };

    std::vector<std::uint16_t> m_parameterLog;
    std::vector<std::uint16_t> m_eventLog;
    std::array<sArchive, SIM_ARCHIVES> m_archives;
};

// The images themselves (SimLogbookImages.cpp, SimArchives.cpp), their times counted back
// from newest.
std::vector<std::uint16_t> SimParameterLog(std::uint32_t newest);
std::vector<std::uint16_t> SimEventLog(std::uint32_t newest);
// File 3 as a meter of this catalogue version holds it.
std::vector<std::uint16_t> SimSubstituteValues(int version);
// Archive 1 to 3: its first record number and its records of 115 registers.
int SimArchiveFirst(int archive);
std::vector<std::vector<std::uint16_t>> SimArchiveRecords(int archive, std::uint32_t newest);
