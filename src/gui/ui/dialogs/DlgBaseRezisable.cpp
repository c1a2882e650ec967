/*
 * Places controls by their starting geometry: AddAnchor records where the control and the dialog
 * stand, and each resize works from that record, not from the last position, so rounding errors do
 * not add up. OnInitDialog runs at the first show, before QDialog handles the event. The anchors
 * hold plain pointers, so an anchored control must live as long as the dialog can be resized.
 */
#include "gui/ui/dialogs/DlgBaseRezisable.h"

#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/style/UiStyle.h"

#include <QLabel>
#include <QSizeGrip>

CDlgBaseRezisable::CDlgBaseRezisable(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_toolTips(this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(GetStyleFont(0));
    m_grip = new QSizeGrip(this);
}

CDlgBaseRezisable::~CDlgBaseRezisable() = default;

int CDlgBaseRezisable::DoModal()
{
    if (parentWidget())
        setWindowModality(Qt::WindowModal);
    return exec();
}

void CDlgBaseRezisable::showEvent(QShowEvent* e)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(e);
}

bool CDlgBaseRezisable::OnInitDialog()
{
    // Set here too, so that a direct call before the first show is not repeated by showEvent.
    m_initialised = true;
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette pal = label->palette();
        SetEnabledTextColour(pal, QPalette::WindowText, ToQColor(CLR_TEXT));
        label->setPalette(pal);
    }
    // The dialog must have its starting size by now, since this becomes the minimum.
    setMinimumSize(size());
    return true;
}

void CDlgBaseRezisable::SkinButtons()
{
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The property marks buttons already skinned, so a repeated call adds no second skin.
        if (button->isDefault() || qobject_cast<CSparkButton*>(button) || button->property("skinned").toBool())
            continue;
        button->setProperty("skinned", true);
        m_skinned.append(new CSparkButtonSkin(button));
    }
}

void CDlgBaseRezisable::AddAnchor(QWidget* control, QPointF anchorTopLeft, QPointF anchorBottomRight)
{
    if (!control)
        return;
    // A negative x, as in the default, gives both corners one anchor: the control moves but keeps
    // its size.
    if (anchorBottomRight.x() < 0)
        anchorBottomRight = anchorTopLeft;
    m_anchors.push_back({control, anchorTopLeft, anchorBottomRight, control->geometry(), size()});
}

void CDlgBaseRezisable::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    for (const sAnchor& a : m_anchors) {
        const int dw = width() - a.dialogStart.width(), dh = height() - a.dialogStart.height();
        const int l = a.start.left() + static_cast<int>(dw * a.topLeft.x());
        const int t = a.start.top() + static_cast<int>(dh * a.topLeft.y());
        // Left plus width, because QRect::right() is one pixel less. With both anchors at x 1, a
        // control at 300, 80 wide, in a dialog grown from 400 to 500 gets l 400 and r 480.
        const int r = a.start.left() + a.start.width() + static_cast<int>(dw * a.bottomRight.x());
        const int b = a.start.top() + a.start.height() + static_cast<int>(dh * a.bottomRight.y());
        a.control->setGeometry(l, t, qMax(0, r - l), qMax(0, b - t));
    }
    const QSize grip = m_grip->sizeHint();
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

void CDlgBaseRezisable::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    for (int y : m_separatorLines)
        dc.FillSolidRect(QRect(0, y, width(), 1), CLR_LINE);
}
