#include "gui/mainwindow/screens/ScreenScrollable.h"

#include "gui/ui/widgets/ScrollableWidget.h"

#include <QScrollBar>

namespace {

// The scrolled area over the whole screen; its content size is the screen's.
class CScreenViewport : public CScrollableWidget
{
public:
    explicit CScreenViewport(CScreenScrollable* screen) : CScrollableWidget(screen), m_screen(screen) {}
    QSize GetContentSize() const override { return m_screen->GetContentSize(); }

private:
    CScreenScrollable* m_screen;
};

// Shared by all scrollable screens: a size change that arrives while one is handled is dropped.
bool g_inScreenSize = false;

} // namespace

CScreenScrollable::CScreenScrollable(QWidget* parent) : CScreen(false, parent), m_viewport(new CScreenViewport(this))
{
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        connect(m_viewport->ScrollBar(o), &QScrollBar::valueChanged, this, [this] { RecalcLayout(); });
}

QWidget* CScreenScrollable::ContentParent() const { return m_viewport; }

int CScreenScrollable::GetScrollPos(Qt::Orientation orientation) const { return m_viewport->GetScrollPos(orientation); }

bool CScreenScrollable::HasScrollBar(Qt::Orientation orientation) const
{
    return m_viewport->HasScrollBar(orientation);
}

void CScreenScrollable::UpdateScrollBars()
{
    m_viewport->setGeometry(rect());
    m_viewport->UpdateScrollBars();
    // The bars stay above the content the screen adds later.
    m_viewport->ScrollBar(Qt::Horizontal)->raise();
    m_viewport->ScrollBar(Qt::Vertical)->raise();
}

void CScreenScrollable::resizeEvent(QResizeEvent* e)
{
    CScreen::resizeEvent(e);
    if (g_inScreenSize)
        return;
    g_inScreenSize = true;
    UpdateScrollBars();
    RecalcLayout();
    g_inScreenSize = false;
}
