// The application's side of window-configuration files: which windows it writes and
// how it restores them.
#include "core/app/users/UserLevels.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/WindowConfigFile.h"

namespace {

void RestoreFrame(const xmlNode* element)
{
    auto* frame = new CMainFrame(element);
    if (!frame->CheckMissingValues(element)) {
        frame->close();
        return;
    }
    frame->show();
    frame->update();
}

} // namespace

bool CQuorvalentApp::SaveWindowConfig(const QString& path)
{
    xmlNode* root = XmlNewElement("winconf");
    XmlAddAttrInt(root, "version", WINDOW_CONFIG_VERSION);
    // Curve-correction, workflow and status-bit windows add their elements once they exist.
    for (CMainFrame* frame : GetMainFrames())
        frame->WriteXml(XmlAddChild(root, "mainframe"));
    return XmlSaveFile(path, root);
}

void CQuorvalentApp::RestoreWindowConfig(QWidget* parent, const QString& file)
{
    const XmlNodeOwner root = LoadWindowConfig(parent, file);
    if (root)
        RestoreWindowConfigElements(root.get());
}

void CQuorvalentApp::RestoreWindowConfigElements(const xmlNode* root)
{
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (XmlCompareName(child, "mainframe") == 0)
            RestoreFrame(child);
        else if (XmlCompareName(child, "dlgkennkorr") == 0 && GetUserLevel() == USER_LEVEL_EXPERT
                 && !GetMeters().empty())
            OpenCurveCorrection(GetMeters().front(), child);
        // Workflow and status-bit windows are restored once they exist; elements of newer
        // kinds are skipped.
    }
}
