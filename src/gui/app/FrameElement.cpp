/*
 * Turns a main frame into XML values and back. Reading starts from the placement and start screen
 * in the application's settings, lets the element's values replace them, and only then constructs
 * the frame. Meter and selection are stored by name and looked up again among the current meters.
 */
#include "gui/app/FrameElement.h"
#include "core/meter/usm/Usm.h"
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"

namespace {

// The frame's minimum tracking size.
constexpr int FRAME_MIN_WIDTH = 440;
constexpr int FRAME_MIN_HEIGHT = 280;

int ShowCommandOf(const CMainFrame& frame)
{
    // Tested first because a Qt window can be minimised and maximised at once; such a frame is
    // saved as minimised.
    if (frame.isMinimized())
        return SHOW_MINIMIZED;
    return frame.isMaximized() ? SHOW_MAXIMIZED : SHOW_NORMAL;
}

} // namespace

void WriteFrameElement(const CMainFrame& frame, xmlNode* element)
{
    // The normal rectangle, right and bottom exclusive, also while minimised or maximised.
    const QRect normal = frame.normalGeometry().isValid() ? frame.normalGeometry() : frame.geometry();
    XmlAddChildInt(element, "left", normal.left());
    XmlAddChildInt(element, "top", normal.top());
    // QRect::right() is one less than left plus width, so the edge is added up: left 100 and width
    // 800 give 900, not 899.
    XmlAddChildInt(element, "right", normal.left() + normal.width());
    XmlAddChildInt(element, "bottom", normal.top() + normal.height());
    XmlAddChildInt(element, "show", ShowCommandOf(frame));
    XmlAddChildText(element, "usm", frame.GetCurrentUsm() ? frame.GetCurrentUsm()->GetName() : QString());
    XmlAddChildText(element, "usmall", frame.GetSelection() ? frame.GetSelection()->GetName() : QString());
    XmlAddChildInt(element, "tab", frame.GetStartScreen());
}

CMainFrame* CreateFrameFromElement(const xmlNode* element, int& showCommand)
{
    // Missing or unreadable parts keep those of the last placement.
    sWindowPlacement placement = theApp.Settings().winpos;
    XmlGetChildInt(element, "left", placement.left);
    XmlGetChildInt(element, "top", placement.top);
    XmlGetChildInt(element, "right", placement.right);
    XmlGetChildInt(element, "bottom", placement.bottom);
    XmlGetChildInt(element, "show", placement.showCmd);
    showCommand = placement.showCmd;

    QString name;
    CUSM* meter = XmlGetChildText(element, "usm", name) ? theApp.FindUsm(name) : nullptr;
    // A meter that isn't found gives way to the first one; with no meters at all the frame is
    // constructed with null.
    if (!meter && !theApp.GetMeters().empty())
        meter = theApp.GetMeters().front();
    name.clear();
    // Unlike the meter, the selection has no fallback: an empty name, as written for a frame
    // without one, gives null.
    CUSM* selection = XmlGetChildText(element, "usmall", name) && !name.isEmpty() ? theApp.FindUsm(name) : nullptr;
    int screen = theApp.Settings().startScreen;
    XmlGetChildInt(element, "tab", screen);

    auto* frame = new CMainFrame(selection, meter, screen);
    QRect normal = placement.NormalRect();
    // With an invalid rectangle the frame keeps the geometry it was constructed with.
    if (normal.isValid()) {
        // A file from another desktop may place the frame beyond this one's screens.
        FitRectToMonitor(normal, FRAME_MIN_WIDTH, FRAME_MIN_HEIGHT, false);
        frame->setGeometry(normal);
    }
    return frame;
}
