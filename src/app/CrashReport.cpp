/*
 * Accepts the crash folder and ignores it, so a call has no effect.
 */
#include "app/CrashReport.h"

void InstallCrashHandler(const QString&)
{
}
