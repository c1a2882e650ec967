#include "core/tables/logbook/ArchiveDelete.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/meter/modbus/ModbusMaster.h"

void QueueArchiveDelete(CModbusMaster* master, int kind)
{
    if (!master || !IsArchiveKind(kind))
        return;
    auto* completion = new sMbResult;
    completion->data[1] = static_cast<std::uint16_t>(ArchiveNumber(kind)); // the value of a single write
    master->QueueWriteRegister(ARCHIVE_DELETE_REGISTER, 1, completion, 0, 0, ARCHIVE_UNIT, 1);
    completion->Release();
}
