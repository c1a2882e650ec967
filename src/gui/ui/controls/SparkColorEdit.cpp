#include "gui/ui/controls/SparkColorEdit.h"

#include "core/platform/Format.h"
#include "core/util/Numbers.h"
#include "core/util/Scan.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QEvent>

CSparkColorEdit::CSparkColorEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(GetStyleFont(0));
    UpdateColours();
}

bool CSparkColorEdit::GetInt(int* value)
{
    const QString t = text();
    if (CScanner(t).Int(*value))
        return true;
    setFocus();
    return false;
}

bool CSparkColorEdit::GetDouble(double* value)
{
    if (ParseDouble(text(), *value))
        return true;
    setFocus();
    return false;
}

void CSparkColorEdit::SetInt(int n) { setText(Sprintf(u"%d", n)); }

void CSparkColorEdit::SetDouble(double value, const char16_t* format)
{
    setText(Sprintf(format ? QStringView(format) : QStringView(u"%.2f"), value));
}

void CSparkColorEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // However the field was made read-only, it looks it.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange)
        UpdateColours();
}

void CSparkColorEdit::UpdateColours()
{
    QPalette pal = palette();
    const QColor base = ToQColor(!isEnabled() || isReadOnly() ? CLR_READONLY : CLR_WHITE);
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
