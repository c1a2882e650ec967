/*
 * Judges from a meter's value store and data state whether its link has failed and whether a read
 * is complete, and words the message for a silent meter.
 */
#include "core/meter/usm/MeterSilence.h"

#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

bool IsMeterSilent(const CUSM* meter)
{
    const CUsmValueStore* store = meter ? meter->GetValueStore() : nullptr;
    // The meter's own link: a replayed log's values say nothing of it.
    return store && store->IsLiveLinkFailed();
}

bool IsReadComplete(const CUSM* meter, const CMbId& set)
{
    // An empty set is complete even without a meter, as nothing had to be read.
    return set.Count() == 0 || (meter && meter->IsDataValid() && set.IsCurrent());
}

QString SilentMeterText(const QString& read)
{
    return Sprintf(LoadLangString(IDS_READ_METER_SILENT), read);
}
