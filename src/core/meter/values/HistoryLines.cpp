#include "core/meter/values/HistoryLines.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

QString HistoryValueText(const Cusewert* def, const CCatalogueMeter* meter, const QString& text)
{
    const int type = def->GetType(meter);
    if (type != TYPE_FLOAT && type != TYPE_DOUBLE)
        return text;
    // The formats of the catalogue group no digits: a comma is always a decimal mark.
    QString number = text;
    number.replace(RuntimeLocale().decimalPoint, u'.');
    number.replace(u',', u'.');
    return number;
}

QString NotConfirmedLine(const QString& line)
{
    return Sprintf(u"%s (%s)", line, LoadLangString(IDS_HISTORY_NOT_CONFIRMED));
}
