#include "gui/ui/grid/ToolGridCtrl.h"

#include "gui/ui/widgets/TipWindow.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

namespace {
constexpr int kTipOffset = 25;
constexpr int kTipGap = 30;
} // namespace

CToolGridCtrl::CToolGridCtrl(QWidget* parent) : CGridCtrl(parent), m_tip(new CTipWindow(this))
{
    viewport()->setMouseTracking(true);
    // A fixed-pitch font of the tooltip's size, so that texts laid out in columns line up.
    // The program's look sizes its fonts in pixels.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont tipFont = QToolTip::font();
    if (tipFont.pixelSize() > 0)
        fixed.setPixelSize(tipFont.pixelSize());
    else
        fixed.setPointSizeF(tipFont.pointSizeF());
    m_tip->setFont(fixed);
    m_tip->SetMaxWidth(kMaxTipWidth);
}

QString CToolGridCtrl::GetCellToolTip(int, int, int) { return QString(); }

bool CToolGridCtrl::IsTipShown() const { return m_tip->isVisible(); }

QPoint CToolGridCtrl::TipPlace(const QPoint& globalTopLeft, int tipHeight, int screenHeight)
{
    QPoint place = globalTopLeft + QPoint(kTipOffset, kTipOffset);
    if (place.y() + tipHeight > screenHeight)
        place.ry() -= tipHeight + kTipGap;
    return place;
}

void CToolGridCtrl::HideTip()
{
    m_tip->hide();
    m_tipRow = -1;
}

void CToolGridCtrl::TrackMouse(const QPoint& p)
{
    const QPoint cell = CellAt(p);
    const int row = cell.y(), column = cell.x();
    QString text;
    if (row >= GetFixedRowCount() && column >= 0)
        text = GetCellToolTip(row, column, p.x() - GetCellRect(row, column).left());
    if (text.isEmpty()) {
        HideTip();
        return;
    }
    // Within the same row the tip stays as it is, also over another column.
    if (row == m_tipRow && m_tip->isVisible())
        return;
    m_tipRow = row;
    m_tipText = text;
    m_tip->SetPlainText(text);
    // The tip's height is known before it shows, so it goes above the cell near the
    // screen's bottom from the first time on.
    const QRect r = GetCellRect(row, column);
    const QScreen* s = screen();
    m_tipPlace = TipPlace(viewport()->mapToGlobal(r.topLeft()), m_tip->height(), s ? s->geometry().height() : 0);
    m_tip->ShowAt(m_tipPlace);
}

bool CToolGridCtrl::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::MouseMove)
        TrackMouse(static_cast<QMouseEvent*>(e)->position().toPoint());
    else if (e->type() == QEvent::Leave)
        HideTip();
    else if (e->type() == QEvent::ToolTip)
        return true; // the tracking tip replaces the view's own
    return CGridCtrl::viewportEvent(e);
}
