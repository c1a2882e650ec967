#pragma once
// The client of every main frame: the screen-tab strip at the top, the meter picker and
// the meter status strip below it, and the eight screens, exactly one of them visible.
#include "gui/mainwindow/screens/Screens.h"

#include <QWidget>
#include <array>
#include <libxml/tree.h>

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
    // Creates the screens' windows, sets every text and shows the start screen.
    void OnInitialUpdate();

    // The frame's current meter when the form was created; it does not follow later selections.
    CUSM* GetCurrentUsm() const { return m_formMeter; }
    bool IsReplayingOnDashboard() const;
    int GetScreenIndex() const;
    QString GetScreenName() const;
    CScreen* GetScreen(int index) const;
    int GetShownScreen() const { return m_shown; }
    CWidgetTab* GetTabStrip() const { return m_tab; }
    CWidgetUsmStatus* GetStatusWidget() const { return m_status; }
    QWidget* GetUsmPicker() const { return m_picker; }

    void ReadScreenSettings(const xmlNode* element);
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

    CWidgetTab* m_tab;
    CWidgetUsmStatus* m_status;
    QWidget* m_picker;
    std::array<CScreen*, SCREEN_COUNT> m_screens{};
    CScreenDashboard* m_dashboard = nullptr;
    int m_shown = -1;
    int m_startScreen = SCREEN_DASHBOARD;
    CUSM* m_formMeter = nullptr;
};
