#include "core/meter/values/HeldAsTyped.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, QString* reason)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    const int type = variant->GetType(meter);
    if (type != TYPE_TEXT && type != TYPE_CODE)
        return true;
    QString held;
    variant->FormatRaw(held, registers, false);
    // Spaces at either end are no part of what was meant: a file's fields come trimmed, and a
    // meter may pad its texts.
    if (held.trimmed() == text.trimmed())
        return true;
    *reason = type == TYPE_CODE ? LoadLangString(IDS_WRITE_CODE_NOT_HELD)
                                : Sprintf(LoadLangString(IDS_WRITE_TEXT_NOT_HELD), held);
    return false;
}
