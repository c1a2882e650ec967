#pragma once
// The program's command line: what each option sets, and the usage text shown on any
// error.
#include <QString>
#include <QStringList>

struct sCommandLine
{
    bool commandLineMeter = false; // --port or --ip given
    QString comPort;               // --port
    QString ipAddress;             // --ip
    bool useTcp = false;           // the connection of the command-line meter
    QString meterName;             // --usmname
    QString siteName;              // --sitename
    QString tvkFile;               // --tvk
    QString exportFile;            // --wfile
    int exportVersion = -1;        // --wmv
    QString exportLanguage;        // --wlang
    QString exportDefaultLanguage; // --deflang
    QString loginLevel;            // --level
    QString loginPassword;         // --password
};

// Reads the arguments (the first being the program path). False when the command line is
// not acceptable; the caller then shows UsageText.
bool ParseCommandLineArgs(const QStringList& args, sCommandLine& out);

// The usage text with the program path filled in.
QString UsageText(const QString& programPath);

// Why a command line that parsed cannot run, in the current language: a meter address the
// link could never reach, or a meter name that cannot become a file name or is reserved for
// other files (its site file is named after it). Empty when it can run. Checked before the
// toolkit starts, so that a refusal needs no display.
QString CommandLineContentProblem(const sCommandLine& line);
