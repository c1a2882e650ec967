#pragma once
// The id of a process that has ended, as a killed run leaves it in the names of its files.
#include "support/ToolRun.h"

inline QString GoneProcessId()
{
    return RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")}).Text().trimmed();
}
