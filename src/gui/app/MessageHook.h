#pragma once
// The application-wide event filter that routes the mouse wheel and the scroll keys:
// the wheel goes to the window under the cursor (a chart's to the chart's parent), and
// Page Up/Down and the arrow keys scroll the main frame's form unless the focused
// control keeps them.
#include <QObject>

class QKeyEvent;
class QWidget;

// A chart window marks itself with this dynamic property (true); its wheel goes to its parent.
inline constexpr char CHART_WINDOW_PROPERTY[] = "chartWindow";

class CMessageHook : public QObject
{
    Q_OBJECT
public:
    // True when the control keeps the key for itself.
    static bool KeepsKey(const QWidget* widget, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterKey(QWidget* widget, QKeyEvent* event);
    bool FilterWheel(QWidget* widget, QEvent* event);
};
