#pragma once
// The workflow window: a guided service procedure of a workflow file on one meter, screen
// by screen, each with the values grid, the help page in the embedded browser (whose bound
// elements show and write the meter's values) and the navigation buttons. Modeless, on
// the desktop; several may be open, also on the same file. It closes when its meter leaves
// the site (the user is told).
#include "core/config/workflow/WorkflowBindings.h"
#include "core/config/workflow/WorkflowFile.h"
#include "core/config/workflow/WorkflowHistory.h"
#include "core/config/workflow/WorkflowLayout.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QBasicTimer>
#include <QString>
#include <QVariant>
#include <libxml/tree.h>

class CBrowser;
class CGridValues;
class CUSM;
class QPushButton;
class QSizeGrip;
struct sMeterRemoval;

class CDlgWorkflow : public CDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 488,
        IDC_GRID = 1039,
        IDC_BROWSER = 1558,
        IDC_BACK = 3,
        IDC_NEXT = 1466,
        IDC_CANCEL = 2,
        IDC_BUTTON1 = IDC_WORKFLOW_BUTTON1,
        IDC_BUTTON2 = IDC_WORKFLOW_BUTTON2,
    };
    // The bound values of the page follow the meter every second.
    static constexpr int kRefreshMs = 1000;

    CDlgWorkflow(const QString& path, CUSM* meter);
    ~CDlgWorkflow() override;

    // Loads the file, sizes and centres the window and shows the first screen. False when
    // the file could not be read (the XML loader said why): the window is not to be shown.
    bool Create();
    // The window-configuration element of the window, and the window an element describes
    // (shown at its place; null when its workflow or meter is not found).
    void SaveWindows(xmlNode* element) const;
    static CDlgWorkflow* RestoreWindows(const xmlNode* element);

    // Screens and navigation; without screens none of them acts.
    void ShowScreen(int index);
    void OnNext();
    void OnBack();
    void OnButton(int which);

    CUSM* GetMeter() const { return m_meter; }
    QString GetPath() const { return m_path; }
    const sWorkflow& GetWorkflow() const { return m_workflow; }
    int GetCurrentScreen() const { return m_current; }
    const CWorkflowHistory& GetHistory() const { return m_history; }
    const sWorkflowMeasures& GetMeasures() const { return m_measures; }
    int GetGridBottom() const { return m_gridBottom; }
    bool IsSplitterEnabled() const { return m_splitterEnabled; }
    CGridValues* GetGrid() const { return m_grid; }
    CBrowser* GetBrowser() const { return m_browser; }
    QPushButton* GetButton(int id) const;
    QWidget* GetClient() const { return m_client; }
    const CWorkflowBindings& GetBindings() const { return m_bindings; }
    // A form's values are being written: until every answer is in, the page says so and a
    // form posted meanwhile writes nothing.
    bool IsWriting() const { return m_writing; }
    // The refresh the timer runs every second.
    void RefreshBindings();

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MeasureTemplate();
    void LayoutControls();
    bool OnSplitterMouse(QEvent* e);
    void OnLanguageChanged();
    void OnUserLevelChanged();
    void OnMeterListChanged(sMeterRemoval* removal);
    void UpdateTitle();
    const sScreen* CurrentScreen() const;
    const Cusewert* FindMacro(const QString& macro) const;

    // The help page (DlgWorkflowPage.cpp).
    void ConfigureHelpPane();
    void ShowHelp(const sScreen* screen);
    // The screen's page asked of the engine, as a page shown anew.
    void RequestPage(const sScreen* screen);
    // The binding pass over the document shown, at each load's end however the engine
    // reports it (a page may show with a failed load reported, or none) and at each refresh.
    void OnDocumentComplete();
    void ScanPage();
    void OnBindingScan(const QVariant& result, int generation);
    void OnBeforeNavigate2(const QUrl& url, bool ownLoad, bool mainFrame, bool* cancel);
    void OnNewWindow3(const QUrl& url, bool* cancel);
    void OpenOutside(const QUrl& url);
    void ReleaseBindings();
    // The page bound again to the definitions of the meter's catalogue version now.
    void RebindPage();
    void UpdateInputAccess();
    void ApplyToPage(const std::vector<sPageUpdate>& updates);
    void WriteForm(const QString& data);
    void ShowWriting();

    QString m_path;
    CUSM* m_meter;
    sWorkflow m_workflow;
    sWorkflowMeasures m_measures;
    int m_gridBottom = 0;
    int m_minGridHeight = 0;
    int m_minBrowserHeight = 0;
    bool m_splitterEnabled = false;
    bool m_dragging = false;
    int m_current = -1;
    CWorkflowHistory m_history;
    CWorkflowBindings m_bindings;
    // Counts the pages shown, so that a scan of an earlier page is not bound.
    int m_pageGeneration = 0;
    // The times the screen's page was asked for: a page the engine lost is asked for again,
    // but one that never shows (a file the engine takes for a download) not for ever.
    static constexpr int kPageRequests = 3;
    int m_pageRequests = 0;
    // The documents bound: the current screen's, and the one its page replaces.
    QString m_boundPage;
    QString m_replacedPage;
    bool m_writing = false;
    QBasicTimer m_refresh;

    QWidget* m_client;
    CGridValues* m_grid;
    CBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_cancel;
    QPushButton* m_button1;
    QPushButton* m_button2;
    QSizeGrip* m_grip;
};
