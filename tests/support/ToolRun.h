#pragma once
// Runs an outside program (a reader of our files, a checksum, a converter, a Python peer) to
// its end, through CChildProcess (see there why not QProcess).
#include "support/ChildProcess.h"

#include <string>

struct sRunResult
{
    int exitCode = -1; // -1: it was not found, did not end in time or crashed
    QByteArray output;
    QByteArray errors;
    QString Text() const { return QString::fromUtf8(output); }
    // Both streams, for a failed test's message.
    std::string Transcript() const { return (output + errors).toStdString(); }
};

inline sRunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
                             const QByteArray& input = {})
{
    sRunResult run;
    CChildProcess process;
    if (!process.Start(program, arguments, CChildProcess::eErrors::Separate))
        return run;
    if (!input.isEmpty())
        process.Write(input);
    process.CloseInput();
    run.exitCode = process.WaitForExit(timeoutMs);
    if (run.exitCode == 127) // the child's exit when exec failed
        run.exitCode = -1;
    run.output = process.OutputBytes();
    run.errors = process.Errors();
    return run;
}
