#include "core/meter/values/HeldAsTyped.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A text of a floating-point value: what the number reader made of it (the registers) against
// what was typed. Only a decimal number is a value; an overflow shows as infinity, an
// underflow as 0 or as a subnormal number of fewer digits.
bool NumberHeld(const Cusewert* variant, const std::uint16_t* registers, const QString& text, QString* reason)
{
    QStringView typed = QStringView(text).trimmed();
    if (typed.startsWith(u'+') || typed.startsWith(u'-'))
        typed = typed.mid(1);
    if (typed.startsWith(u"0x", Qt::CaseInsensitive)) {
        *reason = LoadLangString(IDS_WRITE_NUMBER_HEX);
        return false;
    }
    if (typed.startsWith(u"nan", Qt::CaseInsensitive)) {
        *reason = LoadLangString(IDS_WRITE_NUMBER_NAN);
        return false;
    }
    if (typed.startsWith(u"inf", Qt::CaseInsensitive)) {
        *reason = LoadLangString(IDS_WRITE_NUMBER_INFINITE);
        return false;
    }
    double held = 0;
    variant->RegistersToNumber(registers, &held);
    const bool single = variant->type == TYPE_FLOAT;
    if (std::isnan(held)) {
        *reason = LoadLangString(IDS_WRITE_NUMBER_NAN);
        return false;
    }
    if (std::isinf(held)) {
        *reason = Sprintf(LoadLangString(IDS_WRITE_NUMBER_OVERFLOW), Sprintf(u"%g", single ? double(FLT_MAX) : DBL_MAX));
        return false;
    }
    const double smallest = single ? double(FLT_MIN) : DBL_MIN;
    // A typed 0 (of any form) is held as 0; any other digit before the exponent is no 0.
    const qsizetype exponent = typed.indexOf(u'e', 0, Qt::CaseInsensitive);
    const QStringView mantissa = exponent < 0 ? typed : typed.first(exponent);
    const bool typedZero = std::none_of(mantissa.begin(), mantissa.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (std::fabs(held) < smallest && !typedZero) {
        *reason = Sprintf(LoadLangString(IDS_WRITE_NUMBER_UNDERFLOW), Sprintf(u"%g", held), Sprintf(u"%g", smallest));
        return false;
    }
    return true;
}

} // namespace

bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, QString* reason)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    const int type = variant->GetType(meter);
    if (type == TYPE_FLOAT || type == TYPE_DOUBLE)
        return NumberHeld(variant, registers, text, reason);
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
