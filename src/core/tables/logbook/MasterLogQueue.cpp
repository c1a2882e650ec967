/*
 * Passes a logbook read's requests to a Modbus master and adds the window that gets the
 * completions. The master is held both as a pointer, used for queuing, and as an id, used for
 * cancelling.
 */
#include "core/tables/logbook/MasterLogQueue.h"
#include "core/meter/modbus/ModbusMaster.h"

CMasterLogQueue::CMasterLogQueue(CModbusMaster* master, PostHandle window) : m_window(window)
{
    SetMaster(master);
}

void CMasterLogQueue::SetMaster(CModbusMaster* master)
{
    m_master = master;
    // Taken while the master exists, since CancelQueued may run after it is gone and then can't
    // ask the pointer.
    m_masterId = master ? master->Id() : 0;
}

void CMasterLogQueue::ReadFileRecord(int file, int record, int length, sMbResult* completion, int cookie,
                                     std::uint8_t unit, std::uint8_t trace)
{
    if (m_master)
        m_master->QueueReadFileRecord(file, record, length, completion, m_window, cookie, unit, trace);
}

void CMasterLogQueue::ReadFileRecords(int file, int first, int n, int length, sMbResult* const* completions,
                                      int cookie, std::uint8_t unit, std::uint8_t trace)
{
    if (m_master)
        m_master->QueueReadFileRecords(file, first, n, length, completions, m_window, cookie, unit, trace);
}

void CMasterLogQueue::CancelQueued()
{
    // A master that is gone took its queue with it; the registry's lock keeps a living one.
    const auto living = CModbusMaster::LockLiving();
    if (CModbusMaster* master = CModbusMaster::FindLiving(m_masterId))
        master->CancelQueued(m_window);
}
