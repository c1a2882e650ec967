#pragma once
// The status strip at the top of a main form: the meter's overall state, its performance as
// a ring gauge, flow, gas velocity and speed of sound, and the three switch states of its
// status word, each icon with a tooltip. With "all meters" picked it shows only the worst
// state of the site's meters: the values of one of them would pass for all. It repaints with
// each second's samples of the meters, together with the other windows that show their state.
#include "gui/ui/widgets/Widget.h"

class CScreenDC;
class CUSM;

class CWidgetUsmStatus : public CWidget
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 40;
    static constexpr int MIN_WIDTH = 779;

    explicit CWidgetUsmStatus(QWidget* parent = nullptr);

    CUSM* GetMeter() const { return m_meter; }
    bool IsShowingAllMeters() const { return m_allMeters; }
    // Whether the screen under the strip shows a replayed meter as the log has it (the
    // dashboard, the errors) or the meter itself (the values grid, lists, plots, raw data,
    // logs): the strip follows the same.
    void SetShowsReplay(bool replay);
    bool ShowsReplay() const { return m_showsReplay; }
    // The overall state's picture as last painted; 0 before the first paint or without a meter.
    int GetShownStateIcon() const { return m_shownState; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool OnAppMessage(CAppEvent& message) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FollowSelection();
    void PaintAllMeters(CScreenDC& dc, const QRect& client);

    CUSM* m_meter = nullptr;
    // The screen offers "all meters" (the errors screen), and they are picked.
    bool m_allOffered = false;
    bool m_allMeters = false;
    bool m_showsReplay = true;
    int m_shownState = 0;
};
