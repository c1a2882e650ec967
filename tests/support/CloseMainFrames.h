#pragma once
// Closes the main frames of a run that a test started with theApp.InitInstance(), as the
// user does; theApp.ExitInstance() follows. The last frame's closing asks the event loop to
// end. main() would be running that loop; here it runs once to take the request, or every
// later event loop of the test program (a modal dialog, a wait) would end at once.
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"

#include <QCoreApplication>
#include <QTimer>

inline void CloseMainFrames()
{
    for (CMainFrame* frame : theApp.GetMainFrames())
        delete frame;
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
