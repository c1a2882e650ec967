/*
 * Replaces the line edit's painting with white text and a veil over the selection, while selecting
 * and copying stay with QLineEdit.
 */
#include "gui/app/EditTrans.h"

#include "gui/ui/style/UiStyle.h"

#include <QPainter>

namespace {

constexpr int EDIT_TEXT_STYLE = 14;

} // namespace

CEditTrans::CEditTrans(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(GetStyleFont(EDIT_TEXT_STYLE));
}

void CEditTrans::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::white);
    // The selection below starts from the same offset; with a left margin of 0, both begin at x =
    // 3.
    const int left = textMargins().left() + TEXT_INSET;
    painter.drawText(rect().adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasSelectedText()) {
        // The selection shows as inverted text so that it can be copied knowingly.
        const int start = fontMetrics().horizontalAdvance(text().left(selectionStart())) + left;
        const int width = fontMetrics().horizontalAdvance(selectedText());
        // An alpha of 96 out of 255 leaves the text readable under the veil.
        painter.fillRect(QRect(start, 0, width, height()), QColor(255, 255, 255, 96));
    }
}

void CEditTrans::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The edit paints no background of its own, so the parent is asked to redraw the part beneath
    // it.
    if (parentWidget())
        parentWidget()->update(geometry());
}
