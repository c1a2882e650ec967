#pragma once
// The request queue of a logbook read on a meter's Modbus master: completions are posted
// to the reader's window. Without a master nothing is queued.
#include "core/tables/logbook/LogRequestQueue.h"
#include "core/platform/PostTarget.h"

#include <cstdint>

class CModbusMaster;

class CMasterLogQueue : public CLogRequestQueue
{
public:
    CMasterLogQueue(CModbusMaster* master, PostHandle window);
    // The master of the meter whose logs are read next.
    void SetMaster(CModbusMaster* master);

    void ReadFileRecord(int file, int record, int length, sMbResult* completion, int cookie, std::uint8_t unit,
                        std::uint8_t trace) override;
    void ReadFileRecords(int file, int first, int n, int length, sMbResult* const* completions, int cookie,
                         std::uint8_t unit, std::uint8_t trace) override;
    void CancelQueued() override;

private:
    CModbusMaster* m_master = nullptr;
    std::uint64_t m_masterId = 0; // finds the master again only while it lives
    PostHandle m_window;
};
