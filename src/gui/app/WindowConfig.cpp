// The application's side of window-configuration files: which windows it writes and
// how it restores them.
#include "core/util/UserActs.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/config/Workflows.h"
#include "gui/config/curvecorr/DlgKennKorr.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/WindowConfigFile.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"

#include <QPointer>

namespace {

// The frame reads its state from the element in its constructor, then checks it against the same
// element. Only a frame that passes is shown; a refused one is closed without appearing.
void RestoreFrame(const xmlNode* element)
{
    const QPointer<CMainFrame> frame = new CMainFrame(element);
    if (!frame->CheckMissingValues(element)) {
        // The QPointer turns null if the frame is destroyed during the check, so it is tested
        // again before the close.
        if (frame)
            frame->close();
        return;
    }
    frame->show();
    frame->update();
}

// The meter a saved curve-correction window names, else the site's first.
CUSM* CurveCorrectionMeter(const xmlNode* element)
{
    // A missing "usm" child and a name that matches no meter both end at the first meter. The list
    // must not be empty, since front() of an empty vector is undefined;
    // RestoreWindowConfigElements tests that before calling.
    QString name;
    CUSM* meter = XmlGetChildText(element, "usm", name) ? theApp.FindUsm(name) : nullptr;
    return meter ? meter : theApp.GetMeters().front();
}

} // namespace

bool CQuorvalentApp::SaveWindowConfig(const QString& path, QString* error)
{
    xmlNode* root = XmlNewElement("winconf");
    XmlAddAttrInt(root, "version", WINDOW_CONFIG_VERSION);
    // GetMainFrames leaves out entries whose frame is gone, so no null test is needed here. Frames
    // are written first, and restoring follows the order in the file, so they also reopen first.
    for (CMainFrame* frame : GetMainFrames())
        frame->WriteXml(XmlAddChild(root, "mainframe"));
    // The cast gives null for a closed window as well as for a tool window of another kind;
    // neither leaves an element in the file.
    for (const QPointer<QWidget>& window : m_toolWindows) {
        if (const auto* curve = qobject_cast<const CDlgKennKorr*>(window.data()))
            curve->SaveWindowState(XmlAddChild(root, "dlgkennkorr"));
    }
    for (const QPointer<QWidget>& window : m_workflowWindows) {
        if (window)
            SaveWorkflowWindow(window, XmlAddChild(root, "dlgworkflow"));
    }
    for (const QPointer<QWidget>& window : m_statusBitWindows) {
        if (const auto* viewer = qobject_cast<const CDlgUsmStatusBits*>(window.data()))
            viewer->WriteXml(XmlAddChild(root, "dlgusmstatusbits"));
    }
    return XmlSaveFile(path, root, error);
}

void CQuorvalentApp::RestoreWindowConfig(QWidget* parent, const QString& file)
{
    // The owner keeps the tree alive until every window has been restored from it.
    const XmlNodeOwner root = LoadWindowConfig(parent, file);
    if (root)
        RestoreWindowConfigElements(root.get());
}

void CQuorvalentApp::RestoreWindowConfigElements(const xmlNode* root)
{
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // A curve-correction element met without meters or without the right to that act matches
        // no later branch either, so it is passed over and the loop goes on.
        if (XmlCompareName(child, "mainframe") == 0)
            RestoreFrame(child);
        else if (XmlCompareName(child, "dlgkennkorr") == 0 && !GetMeters().empty() && MayAct<EAct::CurveCorrection>())
            OpenCurveCorrection(CurveCorrectionMeter(child), child);
        else if (XmlCompareName(child, "dlgusmstatusbits") == 0) {
            // A re-created viewer joins the list like one the menu opened: it hears the
            // broadcasts (a removed meter above all) and is saved again.
            if (CDlgUsmStatusBits* viewer = CDlgUsmStatusBits::CreateFromXml(child))
                AddStatusBitWindow(viewer);
        } else if (XmlCompareName(child, "dlgworkflow") == 0) {
            if (QWidget* window = RestoreWorkflowWindow(child))
                AddWorkflowWindow(window);
        }
        // Elements of newer kinds are skipped.
    }
}
