#include "gui/mainwindow/MainFrame.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainFrameHost.h"

#include <QLabel>
#include <QScrollArea>

CMainFrame::CMainFrame(CUSM* selection, CUSM* meter, int startScreen)
    : m_selection(selection)
    , m_meter(meter)
    , m_startScreen(startScreen)
    , m_form(new QScrollArea(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QLabel(this);
    content->setAlignment(Qt::AlignCenter);
    m_form->setWidget(content);
    m_form->setWidgetResizable(true);
    setCentralWidget(m_form);
    QRect rect = AppCore() ? AppCore()->Settings().winpos.NormalRect() : QRect();
    CMainFrameHost* host = MainFrameHost();
    if (host && !host->GetMainFrames().empty())
        rect.translate(10, 10); // cascade
    if (host)
        host->AddMainFrame(this);
    if (!rect.isEmpty())
        setGeometry(rect);
    UpdateTitle();
}

CMainFrame::~CMainFrame()
{
    if (CMainFrameHost* host = MainFrameHost())
        host->RemoveMainFrame(this);
}

bool CMainFrame::CheckMissingValues(void*)
{
    return true;
}

void CMainFrame::UpdateTitle()
{
    const QString meterText = m_meter ? m_meter->GetName() : LoadLangString(IDS_ALL_USMS);
    const QString product = LoadLangString(IDS_PRODUCT_NAME);
    const QString site = AppCore() ? AppCore()->GetSiteName() : QString();
    if (!site.isEmpty())
        setWindowTitle(Sprintf(u"%s - %s - %s", meterText, site, product));
    else
        setWindowTitle(Sprintf(u"%s - %s", meterText, product));
    if (auto* content = qobject_cast<QLabel*>(m_form->widget()))
        content->setText(meterText);
}

bool CMainFrame::event(QEvent* event)
{
    switch (CAppEvent::MessageOf(event)) {
    case WM_APP_LANGUAGE_CHANGED:
    case WM_APP_SITE_INFO_CHANGED:
    case WM_APP_METER_LIST_CHANGED:
        UpdateTitle();
        return true;
    default:
        return QMainWindow::event(event);
    }
}
