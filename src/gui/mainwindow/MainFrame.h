#pragma once
// The program's top-level window. Several frames may be open at once; each shows one
// meter or all meters of the site on the eight screens of its form, carries the menu bar,
// and owns the meter selection that every window inside it reads. It relays selection and
// screen changes to its descendants, keeps the placement new frames start from, asks its
// descendants before it closes, warns once when a meter's serial port disappears, and
// writes and reads its element of the window-configuration file.
#include "core/app/ProgramSettings.h"
#include "core/platform/PostTarget.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QBasicTimer>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <libxml/tree.h>

class CMainForm;
class CMyMenu;
class CUSM;
struct sMenuContext;

class CMainFrame : public QMainWindow, public CFrameHost
{
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 440;
    static constexpr int MIN_HEIGHT = 280;
    // A frame opened beside others starts this far right and down of the last placement.
    static constexpr int CASCADE = 10;
    // The serial ports are listed this often, since the system sends no device-removal message.
    // The first listing starts with the window and sets what later ones are compared with.
    static constexpr int PORT_POLL_MS = 2000;

    // The names and device paths of the serial ports present now.
    using PortListSource = std::function<QStringList()>;

    // selection: the meter chosen, null for all meters; meter: the current meter.
    CMainFrame(CUSM* selection, CUSM* meter, int startScreen);
    // From the frame's element of a window-configuration file.
    explicit CMainFrame(const xmlNode* element);
    ~CMainFrame() override;

    // Creates the window and asks once per run about values the meters' catalogue versions
    // lack; false when the frame must not be shown (its opener closes it, unless a quit
    // signal during the question closed and deleted it already). With an element, the
    // screens read their settings from it.
    bool CheckMissingValues(const xmlNode* element);
    void WriteXml(xmlNode* element) const;
    void UpdateTitle();
    // Closes every frame (but this one unless thisFrameToo), every tool window and the log player.
    void CloseAllWindows(bool thisFrameToo);
    // A menu command; group is the report-template group of commands 8100-8199.
    void OnCommand(int id, int group = -1);
    void OnRestoreWindowConfig();

    CUSM* GetSelection() const { return m_selection; }
    CUSM* GetCurrentUsm() const { return m_meter; }
    int GetStartScreen() const { return m_startScreen; }
    CMainForm* GetForm() const { return m_form; }
    CMyMenu* GetMenu() const { return m_menu; }
    bool IsCreated() const { return m_created; }
    // The show command and normal rectangle the frame shows with, or last had.
    const sWindowPlacement& GetPlacement() const { return m_placement; }

    // CFrameHost
    CUSM* GetFrameSelection() const override { return m_selection; }
    CUSM* GetFrameCurrentUsm() const override { return m_meter; }
    QWidget* GetFrameFormWindow() const override;
    CUSM* GetFrameFormUsm() const override;
    bool IsFrameReplayingOnDashboard() const override;

    // Tests list their own ports (on a thread of the pool); empty restores the system's list.
    static void SetPortListSource(PortListSource source);
    // The one-time question about missing catalogue values is asked again (tests).
    static void ResetMissingValuesCheck();
    // Starts a listing of the ports away from the window's thread, unless one is running.
    void ListSerialPorts();
    // A listing's result: acts on the ports that disappeared since the last one.
    void OnPortsListed(const QStringList& ports);
    // Takes the event when it brings a listing's result.
    bool TakePortsListed(QEvent* e);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void Create();
    void BuildMenuBar();
    sMenuContext MenuContext() const;
    void OnMeterSelected(CUSM* meter);
    void OnMeterListChanged();
    void StorePlacement();
    // The placement the window has now.
    int CurrentShowCommand() const;
    QRect CurrentNormalRect() const;
    void OnPortRemoved(const QString& port);
    QString ChooseWindowConfigFile(bool save);

    CUSM* m_selection = nullptr;
    CUSM* m_meter = nullptr;
    int m_startScreen = 1;
    sWindowPlacement m_placement;
    CMainForm* m_form = nullptr;
    CMyMenu* m_menu = nullptr;
    bool m_created = false;
    bool m_shownOnce = false;
    QBasicTimer m_portTimer;
    QStringList m_ports;
    bool m_listingPorts = false;
    // Where a listing's result goes; a frame that has gone gets none.
    CPostTarget m_portsTarget{this};
};
