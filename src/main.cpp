#include "core/app/CommandLine.h"
#include "core/app/ProgramSettings.h"
#include "core/util/Ini.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/ui/dialogs/SharedLockWait.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/style/ProgramLook.h"

#include <QApplication>
#include <QLoggingCategory>
#include <vector>

namespace {

// A text export and a refused command line need no window: they take the display when
// there is one, else the window-less platform, and then say everything on the terminal.
const char HEADLESS_PLATFORM[] = "offscreen";

bool NeedsNoDisplay(const QStringList& arguments)
{
    sCommandLine line;
    const bool refused = !ParseCommandLineArgs(arguments, line) || !CommandLineContentProblem(line).isEmpty();
    return refused || !line.exportFile.isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    // The command line as given: the toolkit removes the options it knows from argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const bool headlessAllowed = NeedsNoDisplay(arguments);
    std::vector<char*> toolkitArgs(argv, argv + argc);
    char platformOption[] = "-platform";
    char platformList[] = "xcb;offscreen";
    if (headlessAllowed) {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
        toolkitArgs.push_back(platformOption);
        toolkitArgs.push_back(platformList);
    }
    // The low-resolution option: the window system runs without high-DPI scaling.
    if (ReadLowResolutionOption(CIni(IniNameOfProgram(arguments.value(0)))))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    toolkitArgs.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgs.size()) - 1;

    QApplication application(toolkitArgc, toolkitArgs.data());
    // Without a display, boxes go to the terminal as plain lines (the message box's own
    // fallback).
    if (headlessAllowed && QGuiApplication::platformName() == QLatin1String(HEADLESS_PLATFORM)) {
        qSetMessagePattern(QStringLiteral("%{message}"));
    } else {
        ApplyProgramLook();
        InstallSparkMessageBox();
        InstallSharedLockWait();
    }
    theApp.SetArguments(arguments);
    if (theApp.InitInstance())
        QApplication::exec();
    return theApp.ExitInstance();
}
