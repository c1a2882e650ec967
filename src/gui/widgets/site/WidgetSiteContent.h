#pragma once
// The table of the site overview: one row of 40 pixels per meter of the site with its name,
// measuring-unit serial number, state, performance gauge, flow, gas velocity, speed of
// sound and switch states, refreshed every second. The row under the mouse is highlighted;
// a click on a row asks the main form to show that meter.
#include "core/widgets/site/SiteContentLayout.h"
#include "gui/ui/widgets/ScrollableWidget.h"

#include <QBasicTimer>
#include <array>

class CUSM;
class CScreenDC;

class CWidgetSiteContent : public CScrollableWidget
{
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 1000;
    static constexpr int TOOLS_PER_ROW = 1000;

    explicit CWidgetSiteContent(QWidget* parent = nullptr);

    QSize GetContentSize() const override;
    int GetHoveredRow() const { return m_hovered; }
    const std::array<int, SITE_COLUMNS>& ColumnWidths() const { return m_widths; }
    void OnHoverChanged(bool inside) override;

protected:
    bool OnAppMessage(CAppEvent& message) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    // The columns for the client width, widened where a heading of the language needs it;
    // measures the headings and values first, and sizes the scroll bars anew when the
    // content's width needs another.
    void UpdateColumnWidths();
    int RowAtWidget(int y) const;
    // One meter's row, as wide as the content.
    void DrawRow(CScreenDC& dc, int row, const CUSM& meter, int top, int width, bool hovered);

    int m_hovered = -1;
    std::array<int, SITE_COLUMNS> m_widths = SiteColumnWidths(0);
    // What the headings of the language and the values of the site's meters need.
    std::array<int, SITE_COLUMNS> m_headingWidths{}, m_valueWidths{};
    QBasicTimer m_timer;
};
