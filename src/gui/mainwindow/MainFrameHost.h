#pragma once
// What the main window needs of the application layer above it: the frame list with the
// main-window role, the other window lists, the window-configuration files and the
// application's dialogs. The application implements it and registers itself.
#include <QString>
#include <libxml/tree.h>
#include <vector>

class CMainFrame;
class CUSM;
class QFileDialog;
class QWidget;

// The application's dialogs that frame commands open.
enum class EAppDialog { Login, SiteSettings, UsmSettings, UserSettings, ManagePasswords, About };

class CMainFrameHost
{
public:
    virtual ~CMainFrameHost() = default;

    // Opens and shows a frame; nothing when its creation is refused.
    virtual void OpenFrame(CUSM* selection, CUSM* meter, int startScreen) = 0;
    // A frame joins the list when created and leaves it when destroyed.
    virtual void AddMainFrame(CMainFrame* frame) = 0;
    virtual void RemoveMainFrame(CMainFrame* frame) = 0;
    virtual std::vector<CMainFrame*> GetMainFrames() const = 0;
    // The frame with the main-window role: it alone acts on removed serial ports.
    virtual CMainFrame* GetMainFrameWnd() const = 0;
    virtual void SetMainFrameWnd(CMainFrame* frame) = 0;

    // Posts a close to every curve-correction, workflow and status-bit window.
    virtual void CloseToolWindows() = 0;
    virtual void AddStatusBitWindow(QWidget* window) = 0;
    virtual void OpenCurveCorrection(CUSM* meter, const xmlNode* element) = 0;
    // A workflow window of the workflow menu's entry on the meter; it joins the workflow windows.
    virtual void OpenWorkflowWindow(int index, CUSM* meter) = 0;

    // Writes the open windows to the file; false, with the reason in error when given, when
    // it could not be written.
    virtual bool SaveWindowConfig(const QString& path, QString* error = nullptr) = 0;
    // Opens the windows a loaded configuration describes, beside those already open.
    virtual void RestoreWindowConfigElements(const xmlNode* root) = 0;

    // Runs one of the application's modal dialogs over parent; the meter settings show the
    // meter first.
    virtual void RunAppDialog(EAppDialog dialog, QWidget* parent, CUSM* meter = nullptr) = 0;
    virtual void SetFileDialogFolder(QFileDialog& dialog, const QString& key) = 0;
    virtual bool IsCommandLineMeter() const = 0;
    virtual bool IsVectorParamLoaded() const = 0;
};

// The application registers itself while it exists; null before and after.
CMainFrameHost* MainFrameHost();
void SetMainFrameHost(CMainFrameHost* host);
