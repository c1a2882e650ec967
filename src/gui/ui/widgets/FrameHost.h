#pragma once
// What every window inside a main frame asks of its frame: the meter selection, the
// current meter and the frame's form. Widgets, grids and dialogs reach their frame through
// these functions without knowing the main window, which implements the interface.
class CUSM;
class QWidget;

class CFrameHost
{
public:
    virtual ~CFrameHost() = default;
    // The meter chosen by the user; null means all meters.
    virtual CUSM* GetFrameSelection() const = 0;
    // Never null while the site has a meter.
    virtual CUSM* GetFrameCurrentUsm() const = 0;
    // The form in the frame's client area (the receiver of form messages), null before it exists.
    virtual QWidget* GetFrameFormWindow() const = 0;
    // The frame's current meter when its form was made; it does not follow later selections.
    virtual CUSM* GetFrameFormUsm() const = 0;
    // True while the dashboard is shown and the form's meter is replayed from a log.
    virtual bool IsFrameReplayingOnDashboard() const = 0;
};

// The main frame the window belongs to: walking up through parents and owners, windows
// included (a dialog owned by a frame belongs to it). Null for desktop tool windows,
// dialogs without owner and everything inside them.
CFrameHost* FindFrameHost(const QWidget* window);
// The frame as a window (the receiver of frame messages), or null.
QWidget* GetFrameWindow(const QWidget* window);

// With explicitSelection the frame's selection (null for all meters), else its current
// meter; null outside a main frame.
CUSM* GetFrameUsm(const QWidget* window, bool explicitSelection);
QWidget* GetFrameForm(const QWidget* window);
CUSM* GetFormUsm(const QWidget* window);
bool IsFormReplayingOnDashboard(const QWidget* window);
