#pragma once
// Screen 4, "Plots": one plot definition at a time in the user plot chart for the frame's
// meter, with the list of plot definitions in the left pane and buttons to add, edit,
// delete and make a plot the default, to save the chart as an image or its data as CSV and
// to reset a zoom. The pane, the chart and what the buttons do are the screen's content;
// the screen lays them out and draws their frame.
#include "gui/mainwindow/screens/Screen.h"

class CPlotsScreenContent;

class CScreenPlots : public CScreen
{
    Q_OBJECT
public:
    // The pane is this much wider than its widest plot name.
    static constexpr int PANE_MARGIN = 30;

    explicit CScreenPlots(QWidget* parent = nullptr);

    void RecalcLayout() override;
    void WriteSettings(xmlNode* element) override;
    void ReadSettings(const xmlNode* element) override;

    CPlotsScreenContent* GetContent() const { return m_content; }
    QWidget* GetList() const;
    QWidget* GetChart() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void OnIconButton(int iconId) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    void DrawTitleButtons(CScreenDC& dc, const QPoint& title);

    CPlotsScreenContent* m_content;
};
