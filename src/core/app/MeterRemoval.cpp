/*
 * Builds the user's text on windows that lost their meter and decides whether a list change takes
 * a window's meter away.
 */
#include "core/app/MeterRemoval.h"

#include "core/app/AppCore.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsmSettingsTextIds.h"

QString sMeterRemoval::Text() const
{
    if (closed.isEmpty() && unbound.isEmpty())
        return {};
    QStringList parts{Sprintf(LoadLangString(IDS_METER_GONE), meterName)};
    if (!closed.isEmpty())
        parts << Sprintf(LoadLangString(IDS_METER_GONE_CLOSED), closed.join(u'\n'));
    if (!unbound.isEmpty())
        parts << Sprintf(LoadLangString(IDS_METER_GONE_UNBOUND), unbound.join(u'\n'));
    return parts.join(QStringLiteral("\n\n"));
}

bool LetsGoOf(const CUSM* meter, const sMeterRemoval* removal)
{
    if (!meter)
        return false;
    // During the removal broadcast the site may still list the meter, so its pointer is compared
    // before the site is asked.
    return (removal && removal->meter == meter) || !AppCore()->HasUsm(meter);
}
