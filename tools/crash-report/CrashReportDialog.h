#pragma once
// The crash-report window: the crash log, the files of the report, and the ways to hand
// them to the service team.
#include "CrashReportFiles.h"

#include <QDialog>

class CCrashReportDialog : public QDialog
{
    Q_OBJECT
public:
    CCrashReportDialog(const QString& programName, const QString& crashFolder, QWidget* parent = nullptr);

private:
    void SaveReport();
    void WriteMail();

    QString m_programName;
    QString m_crashFolder;
    sCrashReportInfo m_info;
};
