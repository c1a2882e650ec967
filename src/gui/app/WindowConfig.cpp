#include "gui/app/WindowConfig.h"
#include "core/app/users/UserLevels.h"
#include "core/util/Xml.h"
#include "gui/app/FrameElement.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"

namespace {

void ShowRestoredFrame(CMainFrame* frame, const xmlNode* element, int showCommand)
{
    if (!frame->CheckMissingValues(const_cast<xmlNode*>(element))) {
        frame->close();
        return;
    }
    // A frame never opens minimised: anything but maximised shows normally.
    if (showCommand == SHOW_MAXIMIZED)
        frame->showMaximized();
    else
        frame->show();
    frame->update();
}

} // namespace

void CQuorvalentApp::SaveWindowConfig(const QString& path)
{
    SaveWindowConfigFile(path);
}

bool SaveWindowConfigFile(const QString& path)
{
    xmlNode* root = XmlNewElement("winconf");
    XmlAddAttrInt(root, "version", WINDOW_CONFIG_VERSION);
    // Curve-correction, workflow and status-bit windows add their elements once they exist.
    for (CMainFrame* frame : theApp.GetMainFrames())
        WriteFrameElement(*frame, XmlAddChild(root, "mainframe"));
    return XmlSaveFile(path, root);
}

void RestoreWindowConfigFile(QWidget* parent, const QString& path)
{
    const XmlNodeOwner root(XmlLoadFile(path, parent, true));
    if (!root)
        return;
    int version = 0;
    if (XmlCompareName(root.get(), "winconf") != 0 || !XmlGetAttrInt(root.get(), "version", version)
        || version != WINDOW_CONFIG_VERSION)
        return;
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (XmlCompareName(child, "mainframe") == 0) {
            int showCommand = SHOW_NORMAL;
            CMainFrame* frame = CreateFrameFromElement(child, showCommand);
            ShowRestoredFrame(frame, child, showCommand);
        } else if (XmlCompareName(child, "dlgkennkorr") == 0) {
            // The curve correction is for experts, on the site's first meter.
            if (theApp.GetUserLevel() == USER_LEVEL_EXPERT && !theApp.GetMeters().empty())
                theApp.OpenCurveCorrection(theApp.GetMeters().front(), child);
        }
        // Other elements (windows not yet built, newer kinds) are skipped.
    }
}
