#include "core/meter/usm/MeterSilence.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

bool IsMeterSilent(const CUSM* meter)
{
    const CUsmValueStore* store = meter ? meter->GetValueStore() : nullptr;
    return store && store->IsLinkFailed();
}

QString SilentMeterText(const QString& read)
{
    return Sprintf(LoadLangString(IDS_READ_METER_SILENT), read);
}
