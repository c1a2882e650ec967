/*
 * Provides a line edit for numbers whose background follows its enabled and read-only state, and
 * the scanners that read a number from the start of a text. GetInt and GetDouble pass the field's
 * text to them; on failure they move the focus to the field and leave the output untouched. Use
 * SetReadOnly rather than QLineEdit's setReadOnly, which would not refresh the colours.
 */
#include "ui/controls/SparkColorEdit.h"

#include "platform/Format.h"
#include "platform/RuntimeLocale.h"
#include "ui/controls/SparkColorCombo.h"
#include "ui/style/Palette.h"
#include "ui/style/UiStyle.h"

#include <QEvent>
#include <cerrno>
#include <climits>
#include <cstdlib>

// Text after the number is ignored: "12 mm" gives 12, while "mm" fails and leaves *value as it
// was.
bool ScanLeadingInt(const QString& text, int* value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(begin, &end, 10);
    if (end == begin)
        return false;
    // An out-of-range number is clamped, as the scan stores what fits.
    *value = static_cast<int>(n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n);
    return true;
}

// Copies the accepted characters into a plain ASCII number and converts that. With ',' as decimal
// point "1,5 V" gives 1.5, but "1.5" stops at the '.' and gives 1.
bool ScanLeadingDouble(const QString& text, QChar decimalPoint, double* value)
{
    QString t = text.trimmed();
    // Only the runtime decimal point counts as one; strtod itself is given '.'.
    int i = 0;
    QString number;
    // Appends a run of digits and returns its length. isDigit also accepts digits of other
    // scripts, which strtod cannot read, hence the limit to ASCII.
    auto digits = [&] {
        const int start = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            number += t[i++];
        return i - start;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        number += t[i++];
    int mantissa = digits();
    if (i < t.size() && t[i] == decimalPoint) {
        number += '.';
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point will do: "5," and ",5" pass, a lone sign or point does
    // not.
    if (mantissa == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        const int mark = i;
        const int kept = static_cast<int>(number.size());
        number += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            number += t[i++];
        // An 'e' without digits is no exponent: for "2em" the number goes back to "2".
        if (digits() == 0) {
            i = mark;
            number.truncate(kept);
        }
    }
    *value = std::strtod(number.toLatin1().constData(), nullptr);
    return true;
}

CSparkColorEdit::CSparkColorEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(GetStyleFont(0));
    UpdateColours();
}

bool CSparkColorEdit::GetInt(int* value)
{
    if (ScanLeadingInt(text(), value))
        return true;
    setFocus();
    return false;
}

bool CSparkColorEdit::GetDouble(double* value)
{
    if (ScanLeadingDouble(text(), RuntimeLocale().decimalPoint, value))
        return true;
    setFocus();
    return false;
}

void CSparkColorEdit::SetInt(int n) { setText(Sprintf(u"%d", n)); }

void CSparkColorEdit::SetDouble(double value, const char16_t* format)
{
    setText(Sprintf(format ? QStringView(format) : QStringView(u"%.2f"), value));
}

void CSparkColorEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    UpdateColours();
}

void CSparkColorEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // Only this event is handled: UpdateColours sets the palette, which itself raises a change
    // event.
    if (e->type() == QEvent::EnabledChange)
        UpdateColours();
}

void CSparkColorEdit::UpdateColours()
{
    QPalette pal = palette();
    const QColor base = ToQColor(!isEnabled() || isReadOnly() ? CLR_READONLY : CLR_WHITE);
    // The disabled group is set as well, so a disabled field keeps the normal text colour instead
    // of the style's grey.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, ToQColor(CLR_TEXT));
    }
    setPalette(pal);
}

bool IsSparkColorControl(const QObject* object)
{
    return qobject_cast<const CSparkColorEdit*>(object) || qobject_cast<const CSparkColorCombo*>(object);
}
