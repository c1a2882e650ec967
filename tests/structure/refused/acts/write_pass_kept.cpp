// A write pass kept for a second write.
// refused with: use of deleted function 'CWritePass::CWritePass\(const CWritePass&\)'
#include "core/meter/values/WriteGate.h"

bool WriteTwice(const sCommandWrite& command, sSentWrite& sent, QString* reason)
{
    std::optional<CWritePass> pass = MayWrite(EAct::ArchiveDelete, reason);
    return pass && SendCommandWrite(*pass, command, sent) && SendCommandWrite(*pass, command, sent);
}
