#pragma once
// The logs screen as far as its view needs one: the kind list in the left pane, the view
// beside it, the list's clicks handed on with the frame's meter, and the title.
#include "core/platform/AppEvent.h"
#include "gui/tables/lists/ListLogs.h"
#include "gui/tables/logbook/LogsView.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QWidget>

class CUSM;

class CLogsHost : public QWidget
{
public:
    static constexpr int PANE = 200; // the screen's left pane
    static constexpr int TOP = 70;   // the main panel's first control row
    static constexpr int MARGIN = 20;

    CLogsHost()
    {
        resize(1200, 700);
        m_list.setGeometry(0, TOP, PANE, 8 * 22);
        m_view.setGeometry(PANE + MARGIN, TOP, width() - PANE - 2 * MARGIN, height() - TOP - MARGIN);
        connect(&m_view, &CLogsView::stateChanged, this, qOverload<>(&QWidget::update));
    }

    CUSM* meter = nullptr;
    CListLogs m_list{this};
    CLogsView m_view{&m_list, this};

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
            m_view.OnKindClicked(meter);
            return true;
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        CScreenDC dc(this, true);
        dc.FillSolidRect(rect(), 0xEEEEEE);
        dc.FillSolidRect(QRect(PANE + 1, 0, width(), height()), 0xFFFFFF);
        dc.SelectStyle(3);
        DrawText(dc, QRect(10, 20, PANE, 30), DT_LEFT | DT_SINGLELINE, QStringLiteral("Logs"));
        DrawText(dc, QRect(PANE + MARGIN, 20, width(), 30), DT_LEFT | DT_SINGLELINE, m_view.GetTitle());
    }
};
