// A write pass put on the heap for a later write.
// refused with: use of deleted function 'static void\* CWritePass::operator new\(std::size_t\)'
#include "core/meter/values/WriteGate.h"

CWritePass* KeepForLater(QString* reason)
{
    return new CWritePass(std::move(*MayWrite(EAct::ArchiveDelete, reason)));
}
