// The main of the workflow windows' tests: the program's look, and the workflow module
// opened as the program opens it, which prepares the browser engine (the tests may run as
// root and need none of the engine's variables). Headless unless a display platform is
// asked for (run under xvfb-run with QT_QPA_PLATFORM=xcb to see the pages as the desktop
// draws them).
#include "gui/config/Workflows.h"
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
    if (!LoadWorkflowModule())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
