#pragma once
// Screen 6, "Logs": one log of the frame's meter at a time, the kind chosen in the list of
// log kinds in the left pane, shown by the logs view (grid, filter edits, date pickers)
// beside it. The screen draws the view's title and buttons and hands it the list's
// clicks, the frame's meter and the screen's settings.
#include "gui/mainwindow/screens/Screen.h"

class CGridLogs;
class CListLogs;
class CLogsView;

class CScreenLogs : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_GRID = 1039;

    explicit CScreenLogs(QWidget* parent = nullptr);

    void RecalcLayout() override;
    void WriteSettings(xmlNode* element) override;
    void ReadSettings(const xmlNode* element) override;

    int GetKind() const;
    CListLogs* GetList() const { return m_list; }
    CLogsView* GetView() const { return m_view; }
    CGridLogs* GetGrid() const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void OnIconButton(int iconId) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    CListLogs* m_list;
    CLogsView* m_view;
};
