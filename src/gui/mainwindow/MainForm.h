#pragma once
// The client of every main frame: the screen-tab strip at the top, the meter picker and
// the meter status strip below it, and the eight screens, exactly one of them visible.
// The form builds the screen it shows first and each other screen when that is first
// shown, so that a frame opens without the screens nobody has looked at yet; a screen
// built later follows the language, the meter and its window settings as one built at
// once does, and stand-ins do at the frame's creation what building the others did there.
#include "core/util/Xml.h"
#include "gui/mainwindow/screens/ScreenStandIn.h"
#include "gui/mainwindow/screens/Screens.h"

#include <QWidget>
#include <array>
#include <libxml/tree.h>
#include <memory>

class CScreen;
class CScreenDashboard;
class CUSM;
class CWidgetTab;
class CWidgetUsmStatus;

class CMainForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_TAB = 1000;
    static constexpr int IDC_USM_STATUS = 1001;
    static constexpr int IDC_USM_COMBO = 1002;

    explicit CMainForm(QWidget* parent);
    ~CMainForm() override;

    void SetFrameMeter(CUSM* meter);
    // Values outside 0..7 show the dashboard.
    void SetStartScreen(int screen);
    // Builds the start screen (the other screens get their stand-ins, in screen order),
    // sets every text and shows the start screen.
    void OnInitialUpdate();

    // The frame's current meter when the form was created; it does not follow later
    // selections, only the frame's meter when it leaves the site.
    CUSM* GetCurrentUsm() const { return m_formMeter; }
    bool IsReplayingOnDashboard() const;
    int GetScreenIndex() const;
    QString GetScreenName() const;
    // The screen; one not built yet is built, hidden, when it is asked for after the
    // initial update. Null for an index out of range.
    CScreen* GetScreen(int index);
    bool IsScreenBuilt(int index) const;
    int GetShownScreen() const { return m_shown; }
    CWidgetTab* GetTabStrip() const { return m_tab; }
    CWidgetUsmStatus* GetStatusWidget() const { return m_status; }
    QWidget* GetUsmPicker() const { return m_picker; }

    // A screen not built yet keeps a copy of its element until it is built.
    void ReadScreenSettings(const xmlNode* element);
    // A screen not built yet writes back its kept element; one without builds to write its own.
    void WriteScreenSettings(xmlNode* element);

    // Shows the screen of the strip's current tab.
    void OnScreenSelChange();
    void OnLoginCommand();
    // The site overview's click: the meter is selected in the frame and the dashboard shown.
    void OnShowMeter(CUSM* meter);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Layout();
    QRect ScreenRect(int index) const;
    // Creates the screen's window, hidden.
    CScreen* NewScreen(int index);
    // A screen built after the initial update: placed, told what the others were told at
    // the frame's creation, and given its element of the window settings.
    void BuildLater(int index);

    CWidgetTab* m_tab;
    CWidgetUsmStatus* m_status;
    QWidget* m_picker;
    std::array<CScreen*, SCREEN_COUNT> m_screens{};
    std::array<std::unique_ptr<CScreenStandIn>, SCREEN_COUNT> m_standIns;
    std::array<XmlNodeOwner, SCREEN_COUNT> m_pendingSettings;
    bool m_initialised = false;
    CScreenDashboard* m_dashboard = nullptr;
    int m_shown = -1;
    int m_startScreen = SCREEN_DASHBOARD;
    CUSM* m_formMeter = nullptr;
};
