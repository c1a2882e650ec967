// Writing a value typed by the user to a meter.
#include "core/meter/values/WriteValue.h"

#include "core/meter/values/ValueWrites.h"

bool WriteText(const Cusewert* def, CValuesMeter* meter, const QString& text, CMbId* set, bool record, bool forFiles,
               QObject* owner)
{
    CValueWrites* writes = CValueWrites::Begin(owner);
    const bool queued = writes->Write(def, meter, text, set, record, forFiles);
    writes->End();
    return queued;
}
