// The main of the workflow windows' tests: the browser engine's schemes before the
// application object, the program's look, and the workflow windows registered as the
// program registers them. Headless unless a display platform is asked for (run under
// xvfb-run with QT_QPA_PLATFORM=xcb to see the pages as the desktop draws them).
#include "gui/config/workflow/WorkflowWindows.h"
#include "gui/ui/style/ProgramLook.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RegisterWorkflowSchemes();
    QApplication application(argc, argv);
    ApplyProgramLook();
    RegisterWorkflowWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
