// The main of the main-window pictures: headless unless a display platform is asked for
// (run under xvfb-run with QT_QPA_PLATFORM=xcb to see the window as the desktop draws it).
#include "gui/ui/style/ProgramLook.h"
#include "support/RunHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const CRunHome home;
    QApplication application(argc, argv);
    ApplyProgramLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
