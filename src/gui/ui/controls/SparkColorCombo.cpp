/*
 * Draws a combo box by hand, with DrawItem as the common painter of rows: the popup's delegate
 * calls it for each row, and paintEvent calls it for the closed face of a drop-down list. An
 * editable combo instead gets its own line edit, which paints the hint while there is no text.
 * That edit is made, coloured and placed during set-up and checked again on showing, as a combo
 * may become editable in between. Icons live in a list beside the items and are matched to them by
 * position alone.
 */
#include "gui/ui/controls/SparkColorCombo.h"

#include "core/ui/images/PngCache.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

// Draws the popup's rows exactly like the closed combo.
class CComboRowDelegate : public QStyledItemDelegate
{
public:
    explicit CComboRowDelegate(CSparkColorCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }
    // Rows as high as the closed combo's face, so that the icons fit.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // The icons are kept in the combo, where the base hint cannot see them, so their width is
        // added here.
        return QSize(hint.width() + m_combo->GetIconWidth(), qMax(hint.height(), m_combo->GetRowHeight()));
    }

private:
    CSparkColorCombo* m_combo;
};

} // namespace

CSparkColorComboEdit::CSparkColorComboEdit(CSparkColorCombo* combo) : QLineEdit(combo), m_combo(combo)
{
    // The combo draws one frame around the whole control, edit included.
    setFrame(false);
    setFont(GetStyleFont(0));
}

void CSparkColorComboEdit::paintEvent(QPaintEvent* e)
{
    if (!m_combo->currentText().isEmpty() || !text().isEmpty()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // The base class is skipped in this case, so the background has to be filled here as well as
    // the hint drawn.
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), isEnabled() ? CLR_WHITE : CLR_READONLY);
    dc.SetFont(GetStyleFont(0));
    dc.SetTextColor(m_combo->GetCueColor());
    DrawText(dc, rect(), m_combo->GetCueFormat() | DT_SINGLELINE | DT_VCENTER, m_combo->GetCueText());
}

CSparkColorCombo::CSparkColorCombo(QWidget* parent) : QComboBox(parent) { SetUp(); }

CSparkColorCombo::~CSparkColorCombo() = default;

bool CSparkColorCombo::Create(bool dropDown, const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(rect);
    setObjectName(QStringLiteral("ctrl%1").arg(id));
    setEditable(dropDown);
    // SetUp comes after setEditable, because EnsureEdit does nothing on a combo that is not
    // editable and otherwise replaces the edit Qt has just made.
    SetUp();
    return true;
}

void CSparkColorCombo::SetUp()
{
    setFont(GetStyleFont(0));
    setItemDelegate(new CComboRowDelegate(this));
    EnsureEdit();
}

void CSparkColorCombo::EnsureEdit()
{
    // Also for a combo made editable with setEditable after it was set up.
    if (!isEditable() || (m_edit && lineEdit() == m_edit))
        return;
    // The text is read before the edits are swapped and set again afterwards, so that the change
    // leaves it as it was.
    const QString text = currentText();
    m_edit = new CSparkColorComboEdit(this);
    setLineEdit(m_edit);
    setEditText(text);
    ColourEdit();
    PlaceEdit();
}

void CSparkColorCombo::ColourEdit()
{
    // m_edit is a QPointer and turns null once Qt has deleted the edit, so a combo without one
    // passes through here unharmed.
    if (!m_edit)
        return;
    // The edit part in the combo's colours: white and the text colour, grey when disabled.
    QPalette pal = m_edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, ToQColor(CLR_WHITE));
        pal.setColor(group, QPalette::Text, ToQColor(m_textColour));
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(CLR_READONLY));
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(CLR_LINE));
    m_edit->setPalette(pal);
}

// One pixel is left for the frame on each side, and the arrow's width at the right. In a combo of
// 120 x 24 the face covers columns 1 to 102 and is 22 high; the arrow button starts at column 103.
QRect CSparkColorCombo::FaceRect() const { return rect().adjusted(1, 1, -1 - kArrowWidth, -1); }

int CSparkColorCombo::GetRowHeight() const
{
    int icons = 0;
    // Ids of -1 and pictures that cannot be loaded do not count towards the height.
    for (int id : m_icons)
        if (id != -1 && GetCachedPng(id))
            icons = qMax(icons, GetPngSize(id).height());
    return qMax(FaceRect().height(), icons);
}

void CSparkColorCombo::PlaceEdit()
{
    // The edit fills the face, as the text of a drop-down list does; the base style would
    // place it beside its own, wider arrow.
    if (m_edit)
        m_edit->setGeometry(FaceRect().adjusted(kTextIndent - 1, 0, 0, 0));
}

void CSparkColorCombo::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    // The base class lays out the edit by its own rules on a resize, so this placing has to follow
    // it.
    PlaceEdit();
}

void CSparkColorCombo::showEvent(QShowEvent* e)
{
    // A combo made editable since its set-up gets its own edit here, before it is first seen.
    EnsureEdit();
    QComboBox::showEvent(e);
    PlaceEdit();
}

void CSparkColorCombo::AddItemIcon(int pngId)
{
    m_icons.append(pngId);
    update();
}

// The icons behind the removed one move up by one, so the item of the same row has to be removed
// too or the rest show the wrong icons. An index outside the list removes nothing.
void CSparkColorCombo::RemoveItemIcon(int index)
{
    if (index >= 0 && index < m_icons.size())
        m_icons.removeAt(index);
    update();
}

int CSparkColorCombo::GetItemIcon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons[index] : -1;
}

void CSparkColorCombo::SetCueText(const QString& text)
{
    m_cueText = text;
    update();
    // The edit is a widget of its own and paints the hint, so repainting the combo does not
    // suffice.
    if (m_edit)
        m_edit->update();
}

void CSparkColorCombo::SetCueFormat(unsigned drawTextFlags) { m_cueFormat = drawTextFlags; }

void CSparkColorCombo::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    ColourEdit();
    update();
}

int CSparkColorCombo::GetIconWidth() const
{
    for (int id : m_icons)
        if (id != -1 && GetCachedPng(id))
            return GetPngSize(id).width();
    return 0;
}

int CSparkColorCombo::WidthForText(const QString& text) const
{
    // The frame's pixel on either side, the indent, the icon's room and the arrow button.
    return 2 + kTextIndent + MeasureText(text, 0).width() + GetIconWidth() + kArrowWidth;
}

void CSparkColorCombo::DrawItem(QPainter& painter, const QRect& rect, int row, bool selected) const
{
    CScreenDC dc(&painter, rect, false);
    // The icon's room is kept free in rows without an icon too, so all texts are cut off at the
    // same column.
    const QRect textRect = rect.adjusted(0, 0, -GetIconWidth(), 0);
    if (selected) {
        dc.FillSolidRect(rect, ToColorRef(palette().color(QPalette::Highlight)));
        dc.SetTextColor(ToColorRef(palette().color(QPalette::HighlightedText)));
    } else if (isEnabled()) {
        dc.FillSolidRect(rect, GetFaceColor());
        dc.SetTextColor(m_textColour);
    } else {
        dc.FillSolidRect(rect, CLR_READONLY);
        dc.SetTextColor(CLR_LINE);
    }
    // The background is painted before the row is looked at, so a combo with no selection, where
    // currentIndex is -1 as well, still gets its face.
    if (row == -1)
        row = currentIndex();
    if (row < 0 || row >= count())
        return;
    dc.SetFont(GetStyleFont(0));
    DrawText(dc, textRect.adjusted(kTextIndent, 0, 0, 0), DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER, itemText(row));
    const int icon = GetItemIcon(row);
    if (icon != -1)
        dc.DrawPng(rect.left() + rect.width() - GetPngSize(icon).width(), rect.top(), icon);
}

void CSparkColorCombo::paintEvent(QPaintEvent*)
{
    // Drop-down lists and editable drop-downs look alike: the face (an editable one's edit
    // part paints its text over it), the arrow button and the frame.
    CScreenDC dc(this, true);
    if (isEditable())
        dc.FillSolidRect(FaceRect(), isEnabled() ? CLR_WHITE : CLR_READONLY);
    else
        DrawItem(dc.Painter(), FaceRect(), -1, false);
    constexpr int arrow = kArrowWidth;
    // The button begins where the face ends and leaves the last column to the frame: at a width of
    // 120 it covers columns 103 to 118.
    const QRect button(width() - 1 - arrow, 1, arrow, height() - 2);
    dc.FillSolidRect(button, isEnabled() ? GetFaceColor() : CLR_READONLY);
    QPainter& p = dc.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(isEnabled() ? CLR_TEXT : CLR_LINE));
    const QPointF c = QRectF(button).center();
    p.drawPolygon(QPolygonF({c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 2.5)}));
    p.restore();
    // The frame goes on the outer pixels that the face and the button have left free.
    FrameRect(dc, rect(), CLR_LINE);
}

void CSparkColorCombo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    update();
}
