#include "gui/app/QuorvalentApp.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/style/ProgramLook.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The command line as given: the toolkit removes the options it knows from argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication application(argc, argv);
    ApplyProgramLook();
    InstallSparkMessageBox();
    theApp.SetArguments(arguments);
    if (theApp.InitInstance())
        QApplication::exec();
    return theApp.ExitInstance();
}
