/*
 * Asks the slot's definition for its format and uses two decimals when there is no definition or
 * its format is empty.
 */
#include "core/widgets/flow/SlotFormat.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"

QString SlotFormat(const CUSM& meter, int slot)
{
    const Cusewert* definition = meter.GetValueDefinition(slot);
    const QString format = definition ? definition->GetFormat(&meter) : QString();
    return format.isEmpty() ? QStringLiteral("%.2f") : format;
}
