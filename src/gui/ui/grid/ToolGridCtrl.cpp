#include "gui/ui/grid/ToolGridCtrl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

namespace {
constexpr int kTipOffset = 25;
constexpr int kTipGap = 30;

QString FixedPitchHtml(const QString& text)
{
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return QStringLiteral("<table width='%1'><tr><td style=\"font-family:'%2'; white-space:pre-wrap\">%3</td></tr></table>")
        .arg(CToolGridCtrl::kMaxTipWidth)
        .arg(family, text.toHtmlEscaped());
}
} // namespace

CToolGridCtrl::CToolGridCtrl(QWidget* parent) : CGridCtrl(parent) { viewport()->setMouseTracking(true); }

QString CToolGridCtrl::GetCellToolTip(int, int, int) { return QString(); }

QPoint CToolGridCtrl::TipPlace(const QPoint& globalTopLeft, int tipHeight, int screenHeight)
{
    QPoint place = globalTopLeft + QPoint(kTipOffset, kTipOffset);
    if (place.y() + tipHeight > screenHeight)
        place.ry() -= tipHeight + kTipGap;
    return place;
}

void CToolGridCtrl::HideTip()
{
    if (m_tipShown)
        QToolTip::hideText();
    m_tipShown = false;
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
    if (row == m_tipRow && m_tipShown)
        return;
    m_tipRow = row;
    m_tipText = text;
    const QRect r = GetCellRect(row, column);
    const QScreen* s = screen();
    m_tipPlace = TipPlace(viewport()->mapToGlobal(r.topLeft()), m_tipHeight, s ? s->geometry().height() : 0);
    QToolTip::showText(m_tipPlace, FixedPitchHtml(text), this);
    m_tipShown = true;
    // The tip's height is known from now on, for the next placement.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            m_tipHeight = w->height();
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
