// The frame's element of a window-configuration file.
#include "gui/mainwindow/MainFrame.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/MainForm.h"

namespace {

// Names are compared exactly, case included, and the first match wins when two meters share one.
// An empty or unknown name gives null.
CUSM* FindMeter(const QString& name)
{
    if (!AppCore() || name.isEmpty())
        return nullptr;
    for (CUSM* meter : AppCore()->GetMeters()) {
        if (meter->GetName() == name)
            return meter;
    }
    return nullptr;
}

} // namespace

CMainFrame::CMainFrame(const xmlNode* element)
{
    // Missing or unreadable parts keep those of the last placement.
    if (AppCore())
        m_placement = AppCore()->Settings().winpos;
    XmlGetChildIntClamped(element, "left", m_placement.left, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "top", m_placement.top, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "right", m_placement.right, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "bottom", m_placement.bottom, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildInt(element, "show", m_placement.showCmd);

    QString name;
    XmlGetChildText(element, "usm", name);
    m_meter = FindMeter(name);
    // A current meter that is gone falls back to the first of the list. The selection below has no
    // such fallback: an unknown name there leaves it null, which shows all meters.
    if (!m_meter && AppCore() && !AppCore()->GetMeters().empty())
        m_meter = AppCore()->GetMeters().front();
    // Cleared so that a missing "usmall" cannot leave the current meter's name behind and select
    // that meter.
    name.clear();
    XmlGetChildText(element, "usmall", name);
    m_selection = FindMeter(name);
    m_startScreen = AppCore() ? AppCore()->Settings().startScreen : SCREEN_DASHBOARD;
    // The start screen from the settings stays when the element has no "tab".
    XmlGetChildInt(element, "tab", m_startScreen);

    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
}

// The child names must match those the constructor reads. Without a form the element stays empty.
void CMainFrame::WriteXml(xmlNode* element) const
{
    if (!m_form)
        return;
    // The normal rectangle, right and bottom exclusive, also while minimised or maximised.
    const QRect normal = CurrentNormalRect();
    XmlAddChildInt(element, "left", normal.left());
    XmlAddChildInt(element, "top", normal.top());
    // With left 100 and width 800 this writes 900, where QRect::right() would give 899.
    XmlAddChildInt(element, "right", normal.left() + normal.width());
    XmlAddChildInt(element, "bottom", normal.top() + normal.height());
    XmlAddChildInt(element, "show", CurrentShowCommand());
    XmlAddChildText(element, "usm", m_meter ? m_meter->GetName() : QString());
    // A null selection is written as an empty name, which FindMeter turns back into null.
    XmlAddChildText(element, "usmall", m_selection ? m_selection->GetName() : QString());
    XmlAddChildInt(element, "tab", m_form->GetScreenIndex());
    m_form->WriteScreenSettings(element);
}
