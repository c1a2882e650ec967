// A write pass kept in a unique_ptr for a later write.
// refused with: use of deleted function 'static void\* CWritePass::operator new\(std::size_t\)'
#include "core/meter/values/WriteGate.h"

#include <memory>

std::unique_ptr<CWritePass> KeepForLater(QString* reason)
{
    return std::make_unique<CWritePass>(std::move(*MayWrite(EAct::ArchiveDelete, reason)));
}
