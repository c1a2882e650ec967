#pragma once
// Screen 4, "Plots": one plot definition at a time in the user plot chart for the frame's
// meter, with the list of plot definitions in the left pane.
#include "gui/mainwindow/screens/Screen.h"

class CWidgetSlot;

class CScreenPlots : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_CHART = 1383;

    explicit CScreenPlots(QWidget* parent = nullptr);

    void RecalcLayout() override;
    QWidget* GetList() const;
    QWidget* GetChart() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    CWidgetSlot* m_list;
    CWidgetSlot* m_chart;
};
