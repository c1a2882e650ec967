#include "core/meter/values/HeldAsTyped.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QStringList>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A text of a floating-point value: what the number reader made of it (the registers) against
// what was typed. Only a decimal number is a value; an overflow shows as infinity, an
// underflow as 0 or as a subnormal number of fewer digits.
bool NumberHeld(const Cusewert* variant, const CCatalogueMeter* meter, const std::uint16_t* registers,
                const QString& text, bool forFiles, QString* reason)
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
    std::uint16_t own[kMaxRegisterCount] = {};
    if (!variant->ParseToRegisters(meter, text, own, forFiles)) {
        *reason = LoadLangString(IDS_WRITE_NOT_NUMBER);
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
    // Registers made elsewhere (a file's hexadecimal column beside its rounded value) hold the
    // number typed when they show as the text's own registers do, in the value's form.
    QString shown, typedShown;
    variant->FormatRaw(shown, registers, forFiles);
    variant->FormatRaw(typedShown, own, forFiles);
    if (shown == typedShown)
        return true;
    *reason = Sprintf(LoadLangString(IDS_WRITE_NUMBER_NOT_HELD), shown);
    return false;
}

// The registers of the smallest and the largest value a whole number or a time holds, in the
// form the value shows: the range a refusal names.
void TypeRange(const Cusewert* variant, bool forFiles, QString* least, QString* most)
{
    const bool wide = variant->type != TYPE_INTEGER;
    const bool isUnsigned = variant->type == TYPE_UNIXTIME || variant->isUnsigned;
    std::uint16_t low[kMaxRegisterCount] = {};
    std::uint16_t high[kMaxRegisterCount] = {0xFFFF, 0xFFFF};
    if (!isUnsigned) {
        low[wide ? 1 : 0] = 0x8000;
        high[wide ? 1 : 0] = 0x7FFF;
    }
    variant->FormatRaw(*least, low, forFiles);
    variant->FormatRaw(*most, high, forFiles);
}

// Why a text is no value of the type at all, or (outside) a value beyond the type's range.
QString WhyNotHeld(const Cusewert* variant, const CCatalogueMeter* meter, bool forFiles, bool outside)
{
    QString least, most;
    switch (variant->type) {
    case TYPE_INTEGER:
    case TYPE_LONG:
        TypeRange(variant, forFiles, &least, &most);
        return Sprintf(LoadLangString(outside ? IDS_WRITE_WHOLE_OUTSIDE : IDS_WRITE_NOT_WHOLE), least, most);
    case TYPE_UNIXTIME:
        TypeRange(variant, forFiles, &least, &most);
        return Sprintf(LoadLangString(outside ? IDS_WRITE_DATE_OUTSIDE : IDS_WRITE_NOT_DATE), least, most);
    case TYPE_MENUE: return Sprintf(LoadLangString(IDS_WRITE_NOT_CHOICE), variant->GetEnumTexts(meter).join(u", "));
    default: return LoadLangString(IDS_WRITE_NOT_NUMBER);
    }
}

// A whole number, a choice or a time: the number the text gives as the program reads a typed
// value against the number the registers hold as the program reads them.
bool CountHeld(const Cusewert* variant, const CCatalogueMeter* meter, const std::uint16_t* registers,
               const QString& text, bool forFiles, QString* reason)
{
    const QString typed = text.trimmed();
    // "Now" is whatever the clock says as the text is read.
    if (variant->type == TYPE_UNIXTIME && typed == u"@")
        return true;
    double number = 0;
    if (!variant->ParseDouble(meter, typed, &number, forFiles)) {
        *reason = WhyNotHeld(variant, meter, forFiles, false);
        return false;
    }
    double held = 0;
    variant->RegistersToNumber(registers, &held);
    if (held == number)
        return true;
    *reason = WhyNotHeld(variant, meter, forFiles, true);
    return false;
}

} // namespace

bool HeldAsTyped(const Cusewert* def, const CCatalogueMeter* meter, const std::uint16_t* registers,
                 const QString& text, bool forFiles, QString* reason)
{
    const Cusewert* variant = def->VariantOrSelf(meter);
    switch (variant->GetType(meter)) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE: return NumberHeld(variant, meter, registers, text, forFiles, reason);
    case TYPE_TEXT:
    case TYPE_CODE: break;
    default: return CountHeld(variant, meter, registers, text, forFiles, reason);
    }
    QString held;
    variant->FormatRaw(held, registers, false);
    // Spaces at either end are no part of what was meant: a file's fields come trimmed, and a
    // meter may pad its texts.
    if (held.trimmed() == text.trimmed())
        return true;
    *reason = variant->type == TYPE_CODE ? LoadLangString(IDS_WRITE_CODE_NOT_HELD)
                                         : Sprintf(LoadLangString(IDS_WRITE_TEXT_NOT_HELD), held);
    return false;
}

CTypedRegisters::CTypedRegisters(const Cusewert* def, const QString& text, bool forFiles,
                                 const std::uint16_t* registers)
    : m_def(def), m_text(text), m_forFiles(forFiles)
{
    std::copy_n(registers, m_registers.size(), m_registers.begin());
}

std::optional<CTypedRegisters> TypedRegisters(const Cusewert* def, const CCatalogueMeter* meter, const QString& text,
                                              bool forFiles, QString* reason)
{
    std::uint16_t registers[kMaxRegisterCount] = {};
    if (def->ParseToRegisters(meter, text, registers, forFiles))
        return HeldAsTypedRegisters(def, meter, registers, text, forFiles, reason);
    *reason = WhyNotHeld(def->VariantOrSelf(meter), meter, forFiles, false);
    return std::nullopt;
}

std::optional<CTypedRegisters> HeldAsTypedRegisters(const Cusewert* def, const CCatalogueMeter* meter,
                                                    const std::uint16_t* registers, const QString& text,
                                                    bool forFiles, QString* reason)
{
    if (!HeldAsTyped(def, meter, registers, text, forFiles, reason))
        return std::nullopt;
    return CTypedRegisters(def, text, forFiles, registers);
}
