#pragma once
// What a logbook read asks of the meter's Modbus master: one-shot read-file-record
// requests whose completions come back as WM_APP_MODBUS_DONE with the request's cookie,
// and dropping the requests of the read that are still waiting. Tests put their own
// queue in its place.
#include <cstdint>

struct sMbResult;

class CLogRequestQueue
{
public:
    virtual ~CLogRequestQueue() = default;
    virtual void ReadFileRecord(int file, int record, int length, sMbResult* completion, int cookie,
                                std::uint8_t unit, std::uint8_t trace) = 0;
    // One request per record, first to first + n - 1, each with its completion.
    virtual void ReadFileRecords(int file, int first, int n, int length, sMbResult* const* completions,
                                 int cookie, std::uint8_t unit, std::uint8_t trace) = 0;
    // Takes every request of this reader that was not served yet out of the queue.
    virtual void CancelQueued() = 0;
};
