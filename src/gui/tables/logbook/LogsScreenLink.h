#pragma once
// What the logbook grid tells the screen that holds it.
#include <QString>
#include <cstdint>

class CLogsScreenLink
{
public:
    virtual ~CLogsScreenLink() = default;
    // The read's progress in per cent (the grid is hidden meanwhile); -1 shows the grid.
    virtual void SetReadProgress(int percent) = 0;
    // The archives' record times (the meter's encoding), whether there is any record.
    virtual void ShowArchiveDates(std::int64_t first, std::int64_t last, bool any) = 0;
    // The read ended without its rows; the screen shows why until the next read. An empty
    // text takes the message away.
    virtual void ShowReadFailure(const QString& text) = 0;
    // A refresh of the archive shown failed: its rows of the read before stay in the grid,
    // and the screen says why beside them until the next read.
    virtual void ShowRefreshFailure(const QString& text) = 0;
};
