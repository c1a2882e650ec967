// A write pass placed into storage of its own, beyond the function that asked it.
// refused with: no matching function for call to 'CWritePass::operator new\(.*\)'
#include "core/meter/values/WriteGate.h"

alignas(CWritePass) unsigned char g_room[sizeof(CWritePass)];

void KeepForLater(QString* reason)
{
    new (g_room) CWritePass(std::move(*MayWrite(EAct::ArchiveDelete, reason)));
}
