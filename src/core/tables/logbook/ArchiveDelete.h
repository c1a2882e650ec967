#pragma once
// The meter's archive delete command: one traced write of the archive's number into
// register 40000 at unit address 2, not awaited.
class CModbusMaster;

// kind: one of the archive kinds; anything else queues nothing.
void QueueArchiveDelete(CModbusMaster* master, int kind);
