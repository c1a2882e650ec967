// A write into a meter on the pass of an act that writes into none.
// refused with: could not convert .* \{aka 'CActPass<EAct::RawHeader>'\} to 'CWritePass'
#include "core/meter/values/WriteGate.h"

bool Write(const sCommandWrite& command, sSentWrite& sent)
{
    std::optional<CActPass<EAct::RawHeader>> pass = MayAct<EAct::RawHeader>();
    return pass && SendCommandWrite(std::move(*pass), command, sent);
}
