/*
 * Keeps a line edit's colours in step with its enabled and read-only state, and turns its text
 * into numbers and back. The two readers report failure by their result and move the focus to the
 * field, so the user lands on the entry that could not be read. State changes arrive in
 * changeEvent, which hands them to UpdateColours.
 */
#include "gui/ui/controls/SparkColorEdit.h"

#include "core/platform/Format.h"
#include "core/util/Numbers.h"
#include "core/util/Scan.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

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

int CSparkColorEdit::WidthForText(const QString& text) const
{
    // As the field lays out its text: the style's frame around the text margins, Qt's own
    // margin of two pixels on either side and the cursor's pixel.
    constexpr int QT_HORIZONTAL_MARGIN = 2;
    const QMargins margins = textMargins();
    // A text of 40 pixels without text margins gives 40 + 4 + 0 + 1 = 45, to which the style then
    // adds its frame. The height passed below merely completes the size, as just the width is
    // used.
    const int inner = fontMetrics().horizontalAdvance(text) + 2 * QT_HORIZONTAL_MARGIN + margins.left() + margins.right() + 1;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, height()), this).width();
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
    // All three groups get the same colours, so an inactive window does not alter the field.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, ToQColor(CLR_TEXT));
    }
    setPalette(pal);
}

bool IsSparkColorControl(const QObject* object)
{
    // A null object gives false, since qobject_cast passes null through.
    return qobject_cast<const CSparkColorEdit*>(object) || qobject_cast<const CSparkColorCombo*>(object);
}
