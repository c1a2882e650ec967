// The crash-report program: started by the crash handler with the program's file name and
// the crash folder; shows the crash log and lets the user save or mail the report.
#include "CrashReportDialog.h"
#include "CrashReportFiles.h"

#include "core/app/AppCore.h"
#include "core/platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Only the language the program ran in is needed, with its texts beside us.
class CReportCore : public CAppCore
{
public:
    explicit CReportCore(const QString& executableDir) { m_executableDir = executableDir; }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    const QString programName = args.at(1);
    const QString crashFolder = args.at(2);

    CReportCore core(QCoreApplication::applicationDirPath());
    sCrashReportInfo info;
    ReadCrashReportInfo(crashFolder, info);
    core.SetLanguage(CrashReportLanguage(info));
    // The folder chooser tells in a box why it cannot be shown.
    SetMessageBoxPresenter([](QObject* owner, unsigned, const QString& text) {
        QMessageBox::warning(qobject_cast<QWidget*>(owner), QString(), text);
        return IDOK;
    });

    CCrashReportDialog dialog(programName, crashFolder);
    dialog.show();
    return application.exec();
}
