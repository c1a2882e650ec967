#pragma once
// What the "Plots" screen shows and does, apart from its frame: the plot pane, the plot chart,
// the current plot and the meter it was loaded for. The screen draws its panels and buttons
// from GetTitle and GetButtons, passes its button clicks to OnIconButton and repaints when
// told; the content hears the screen's messages itself.
#include "gui/tables/lists/PaneButtons.h"

#include <QObject>
#include <QString>
#include <libxml/tree.h>

class CListPlots;
class CUSM;
class CWidgetPEPlot;
class QWidget;
struct sPlotList;

// The pane's and title line's buttons as the screen draws them; the pane's delete button
// for a current plot that is not predefined, its new button always.
struct sPlotsScreenButtons : sPaneButtons
{
    // Edit (628) for a current plot that is not predefined; reset zoom (703) while zoomed.
    bool editShown = false;
    bool zoomed = false;
};

class CPlotsScreenContent : public QObject
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_CHART = 1383;

    // The pane and the chart become children of the screen (the pane tells the screen of
    // its clicks).
    explicit CPlotsScreenContent(QWidget* screen);
    ~CPlotsScreenContent() override;

    CListPlots* GetList() const { return m_list; }
    CWidgetPEPlot* GetChart() const { return m_chart; }
    sPlotList* GetCurrentPlot() const { return m_current; }
    CUSM* GetScreenUsm() const { return m_meter; }

    // The current plot's title, empty without one.
    QString GetTitle() const;
    sPlotsScreenButtons GetButtons() const;

    // A click on one of the buttons of GetButtons (its icon id).
    void OnIconButton(int iconId);
    // The frame's meter or its list of meters changed: the pane is rebuilt and the plot loaded.
    void OnMeterSelected();

    // The pane's own children of the screen's element ("selectedplot").
    void WriteSettings(xmlNode* element) const;
    void ReadSettings(const xmlNode* element);

signals:
    void repaintNeeded();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool OnMessage(QEvent* e);
    // The pane's selection becomes current and is loaded for the frame's meter.
    void LoadSelection();

    QWidget* m_screen;
    CListPlots* m_list;
    CWidgetPEPlot* m_chart;
    sPlotList* m_current = nullptr;
    CUSM* m_meter = nullptr;
};
