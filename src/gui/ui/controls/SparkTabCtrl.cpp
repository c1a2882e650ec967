/*
 * Keeps a tab strip and a page stack on the same index. SetCurSel goes straight to Show, while a
 * change on the strip itself arrives in StripChanged, which asks first and then calls Show as
 * well. m_quiet mutes StripChanged while the program moves the strip.
 */
#include "gui/ui/controls/SparkTabCtrl.h"

#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/style/Palette.h"

#include <QStackedWidget>
#include <QVBoxLayout>

CSparkTabCtrl::CSparkTabCtrl(QWidget* parent)
    : QWidget(parent), m_strip(new CSparkColorTab(this)), m_pages(new QStackedWidget(this))
{
    // The page area is flat, in the window colour, and opens below the selected tab.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_pages, 1);
    connect(m_strip, &QTabBar::currentChanged, this, &CSparkTabCtrl::StripChanged);
}

int CSparkTabCtrl::AddPage(QWidget* page, const QString& title)
{
    // The first tab added to an empty strip becomes current at once and signals it, before its
    // page is in the stack; muted, this asks nobody.
    m_quiet = true;
    const int index = m_strip->addTab(title);
    m_pages->addWidget(page);
    m_quiet = false;
    if (m_shown < 0)
        Show(index);
    else
        m_strip->setCurrentIndex(m_shown);
    return index;
}

int CSparkTabCtrl::GetPageCount() const { return m_pages->count(); }

QWidget* CSparkTabCtrl::GetPage(int index) const { return m_pages->widget(index); }

QString CSparkTabCtrl::GetPageTitle(int index) const { return m_strip->tabText(index); }

void CSparkTabCtrl::SetPageTitle(int index, const QString& title) { m_strip->setTabText(index, title); }

bool CSparkTabCtrl::SetCurSel(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    Show(index);
    return true;
}

void CSparkTabCtrl::Show(int index)
{
    m_shown = index;
    m_quiet = true;
    m_strip->setCurrentIndex(index);
    m_quiet = false;
    m_pages->setCurrentIndex(index);
}

void CSparkTabCtrl::StripChanged(int index)
{
    if (m_quiet || index == m_shown)
        return;
    bool allow = true;
    // The answer is read from a local variable right after the emit, so a slot must be connected
    // directly and decide before it returns.
    emit selChanging(m_shown, index, &allow);
    if (!allow) {
        // The strip already moved: it goes back to the page still shown.
        Show(m_shown);
        return;
    }
    Show(index);
    emit selChanged(index);
}
